#include "link/serial_port.h"

#include "link_fixture.h"
#include "pty_peer.h"
#include "support/scripted_operator.h"
#include "support/test_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace analyzer::test {
namespace {

class SerialPortTest : public ::testing::Test, protected IsolatedSerialPort {
protected:
    // Adds the peer's pseudo-terminal as COM<number> and refreshes the port table.
    void Attach(const PtyPeer& peer, int number) {
        ports.MapPort(number, peer.SlavePath());
        port.RefreshPortTable();
    }
    // Polls the port until at least count bytes wait (bounded; real time).
    uint32_t WaitForInput(uint32_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        uint32_t input = 0;
        while ((input = port.QueueCounts().input) < count &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // After five seconds this can be less than count, so the caller has to check the returned
        // value.
        return input;
    }
};

TEST_F(SerialPortTest, ProbeTellsFreeAbsentAndUnavailableWithoutTouchingTheLinkError) {
    PtyPeer free;
    PtyPeer held;
    Attach(free, 3);
    Attach(held, 4);
    ports.MapPort(5, ports.dir.file(QStringLiteral("no-such-device")));
    port.RefreshPortTable();

    // Another program holding the port (as root, TIOCEXCL alone would not keep us out).
    SerialPort other(clock);
    // Both ports use the same roots and map, so COM4 leads to the same terminal for each of them.
    other.Directory().SetRoots(ports.Roots());
    other.Directory().SetMapPath(ports.MapPath());
    other.BaudRate = 57600;
    other.PortName = QStringLiteral("COM4");
    ASSERT_TRUE(other.EnsurePortOpen().ok());

    // COM3 is mapped and idle, COM4 is held by the other port, COM5 is mapped to a path with no
    // device, COM9 has no mapping, and LPT1 is not a COM name.
    const struct {
        const char* name;
        ProbeResult expected;
    } cases[] = {
        {"COM3", ProbeResult::Free},   {"COM4", ProbeResult::Unavailable},
        {"COM5", ProbeResult::Absent}, {"COM9", ProbeResult::Absent},
        {"LPT1", ProbeResult::Absent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(port.ProbePort(QString::fromLatin1(c.name)), c.expected) << c.name;
    }
    EXPECT_FALSE(port.PortIsOpen);

    // The port held by the other program will not open here either.
    port.PortName = QStringLiteral("COM4");
    EXPECT_EQ(port.EnsurePortOpen().code, LinkCode::PortOpenFailed);
    EXPECT_FALSE(port.PortIsOpen);
}

TEST_F(SerialPortTest, OpensRawAndRestoresTheLineSettingsOnClose) {
    PtyPeer peer;
    Attach(peer, 2);
    termios before{};
    ASSERT_EQ(::tcgetattr(peer.SlaveFd(), &before), 0);
    // Turns on flags that a raw open has to clear, and a speed other than 57600, so that both the
    // change on opening and the restoring on closing can be seen.
    before.c_lflag |= ICANON | ECHO;
    before.c_iflag |= IXON | ICRNL;
    ::cfsetspeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(peer.SlaveFd(), TCSANOW, &before), 0);

    port.PortName = QStringLiteral("COM2");
    ASSERT_TRUE(port.EnsurePortOpen().ok());
    EXPECT_EQ(clock.pausedMs, 100); // the settle after opening
    // Line settings belong to the terminal, not to one descriptor, so the peer's slave descriptor
    // shows what the port has set.
    termios open{};
    ASSERT_EQ(::tcgetattr(peer.SlaveFd(), &open), 0);
    EXPECT_EQ(open.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(open.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(open.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(::cfgetospeed(&open), static_cast<speed_t>(B57600));
    int exclusive = 0;
    ASSERT_EQ(::ioctl(peer.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    // Already open: nothing is touched, no second settle.
    EXPECT_TRUE(port.EnsurePortOpen().ok());
    EXPECT_EQ(clock.pausedMs, 100);

    EXPECT_FALSE(port.ClosePort().closeFailed);
    EXPECT_FALSE(port.PortIsOpen);
    termios after{};
    ASSERT_EQ(::tcgetattr(peer.SlaveFd(), &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_EQ(after.c_iflag & (IXON | ICRNL), static_cast<tcflag_t>(IXON | ICRNL));
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    // No exclusive mark stays behind to lock an ordinary user out of the next open.
    ASSERT_EQ(::ioctl(peer.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST_F(SerialPortTest, AConfigurationFailureLeavesThePortClosedAndReopenable) {
    PtyPeer peer;
    Attach(peer, 2);
    port.PortName = QStringLiteral("COM2");
    port.BaudRate = 12345; // no such line speed
    EXPECT_EQ(port.EnsurePortOpen().code, LinkCode::PortOpenFailed);
    EXPECT_FALSE(port.PortIsOpen);
    // A free probe and a successful second open show that the failed attempt left no hold on the
    // terminal.
    EXPECT_EQ(port.ProbePort(QStringLiteral("COM2")), ProbeResult::Free);

    port.BaudRate = 57600;
    EXPECT_TRUE(port.EnsurePortOpen().ok());
}

TEST_F(SerialPortTest, WritesTheRequestAndReadsAWholeReplyLargerThanTheTerminalHolds) {
    std::vector<uint8_t> memory(32768);
    for (size_t i = 0; i < memory.size(); ++i) {
        // Adding i / 256 makes neighbouring 256-byte blocks differ: byte 0 is 0 but byte 256 is 1,
        // so a lost or repeated block would show.
        memory[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    // The handler refers to memory from the peer's thread, so memory is declared first and
    // outlives the peer.
    PtyPeer peer(
        [&](const PtyPeer::Request& r) { return r[0] == 5 ? memory : std::vector<uint8_t>{}; });
    Attach(peer, 7);
    port.PortName = QStringLiteral("COM7");
    const uint8_t request[4] = {5, 0, 0, 0};
    ASSERT_TRUE(port.WriteBlock(request, 4).ok());
    EXPECT_EQ(clock.pausedMs, 100 + 50); // open settle, then the settle after the write

    // The count can reach 32768 only if bytes are moved out of the terminal while the test waits,
    // which makes room for the peer to send the rest.
    ASSERT_EQ(WaitForInput(32768), 32768u);
    std::vector<uint8_t> reply(32768);
    EXPECT_TRUE(port.ReadBlock(reply.data(), 32768).ok());
    EXPECT_EQ(reply, memory);
    EXPECT_EQ(port.QueueCounts().input, 0u);
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0], (PtyPeer::Request{5, 0, 0, 0}));
}

TEST_F(SerialPortTest, TheInputQueueKeepsOrderAcrossItsEnd) {
    InputQueue queue;
    std::vector<uint8_t> bytes(100000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i % 251);
    }
    ASSERT_EQ(queue.Push(bytes.data(), bytes.size()), bytes.size());
    std::vector<uint8_t> out(bytes.size());
    queue.Take(out.data(), 90000);
    // The second batch wraps around the end of the ring; what does not fit is refused.
    EXPECT_EQ(queue.Push(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(queue.Push(bytes.data(), 30000), InputQueue::Capacity - 110000);
    // A look at what waits, across the end, takes nothing.
    const std::vector<uint8_t> seen = queue.Peek();
    ASSERT_EQ(seen.size(), queue.Size());
    EXPECT_TRUE(std::equal(seen.begin(), seen.begin() + 10000, bytes.begin() + 90000));
    EXPECT_TRUE(std::equal(seen.begin() + 10000, seen.begin() + 110000, bytes.begin()));
    queue.Take(out.data(), 10000);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 10000, bytes.begin() + 90000));
    queue.Take(out.data(), 100000);
    EXPECT_EQ(out, bytes);
    queue.Clear();
    EXPECT_TRUE(queue.Peek().empty());
}

TEST_F(SerialPortTest, SettleWaitFollowsTheLineSpeed) {
    // The expected waits fit 192000 / baud milliseconds with a floor of 50: 2400 gives 80, 1200
    // gives 160, 3840 gives exactly 50, and 9600 would give 20 but stays at 50.
    const struct {
        uint32_t baud;
        int settle;
    } cases[] = {{57600, 50}, {9600, 50}, {3840, 50}, {2400, 80}, {1200, 160}};
    for (const auto& c : cases) {
        port.BaudRate = c.baud;
        EXPECT_EQ(port.SettleMs(), c.settle) << c.baud;
    }
}

TEST_F(SerialPortTest, AVanishedDeviceFailsItsQueueCountsAndTheNextWriteEndsWith18) {
    PtyPeer peer;
    Attach(peer, 2);
    port.PortName = QStringLiteral("COM2");
    ASSERT_TRUE(port.EnsurePortOpen().ok());
    EXPECT_TRUE(port.QueueCounts().ok);
    EXPECT_TRUE(port.DeviceAlive());

    // Vanish closes the peer's slave descriptor as well as the master, so the port is left holding
    // a terminal with no other end.
    peer.Vanish();
    const QueueCountsResult counts = port.QueueCounts();
    EXPECT_FALSE(counts.ok);
    EXPECT_EQ(counts.input, 0u);
    // A failed count reports one waiting output byte rather than zero, so the output does not look
    // drained.
    EXPECT_EQ(counts.output, 1u);
    EXPECT_FALSE(port.DeviceAlive());

    const uint8_t request[4] = {34, 0, 0, 0};
    const PortResult written = port.WriteBlock(request, 4);
    EXPECT_EQ(written.code, LinkCode::OutputStuck);
    EXPECT_FALSE(written.stuckAfterWrite); // nothing went out
    // Closing has to clear PortIsOpen even though the device behind it is gone.
    port.ClosePort();
    EXPECT_FALSE(port.PortIsOpen);
}

TEST(ErrorTextTableTest, ErrorTextsForTheSystemAndTheChosenCodes) {
    ErrorTextTable texts;
    texts.SetSystemError(5);
    EXPECT_EQ(texts.Text(LinkCode::SystemError), QStringLiteral("System [5]$"));
    // The wording of these two is left open; they only have to say something.
    EXPECT_FALSE(texts.Text(LinkCode::WriteOpenFailed).isEmpty());
    EXPECT_FALSE(texts.Text(LinkCode::OutputStuck).isEmpty());
    // The texts are compared character by character, dashes included: 96 has the shorter en dash,
    // 97 the longer em dash.
    EXPECT_EQ(texts.Text(96),
              QStringLiteral("7 – индикатор коррозионных процессов не инициализирован"));
    EXPECT_EQ(texts.Text(97), QStringLiteral("10 — регистр имеет статус «только для чтения»"));
    EXPECT_EQ(texts.Text(LinkCode::AnalyzerNotFound),
              QStringLiteral(" Ошибка открытия порта или устройство не готово."));
}

} // namespace
} // namespace analyzer::test
