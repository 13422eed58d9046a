#include "pty_client.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>

namespace analyzer::sim {
namespace {

using namespace std::chrono_literals;
using test::PtyClient;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

const Bytes IdentifyRequest{255, 0, 0, 255};

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Counts the processor time of all threads in the process, so the server's thread is included
// while the test's own thread sleeps.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Members are destroyed in reverse order: the server goes first, while the device it serves and
// the directory holding its link still exist.
class PtyServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(server.Start(&error, link())) << error.toStdString();
    }
    QString link() const { return dir.filePath(QStringLiteral("analyzer")); }

    QTemporaryDir dir;
    AnalyzerDevice device;
    PtyServer server{device};
};

TEST_F(PtyServerTest, AnswersARequestOnTheSlaveAndThroughTheLink) {
    EXPECT_TRUE(server.SlavePath().startsWith(QStringLiteral("/dev/pts/")));
    EXPECT_EQ(QFileInfo(link()).symLinkTarget(), server.SlavePath());

    PtyClient port(link());
    ASSERT_TRUE(port.IsOpen()) << port.OpenError();
    EXPECT_EQ(Text(port.Exchange(IdentifyRequest, 32)), "ANALYZER FOR DKP V16.10.01      ");
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x87, 0x1B})); // 100123
    EXPECT_EQ(port.Read(1, 100ms), Bytes{}); // nothing more than asked
}

// The policy a thread runs with after asking to serve like a device.
int PolicyAfterServeLikeADevice() {
    int policy = -1;
    std::thread([&policy] {
        ServeLikeADevice();
        sched_param priority{};
        pthread_getschedparam(pthread_self(), &policy, &priority);
    }).join();
    return policy;
}

// The test programs ask for it; where the system refuses real time, the thread stays as it was.
TEST(ServeLikeADevice, RealTimeOnlyWhenAskedForAndAllowed) {
    ASSERT_STREQ(std::getenv("ANALYZER_SIM_REALTIME"), "1");
    const int asked = PolicyAfterServeLikeADevice();
    EXPECT_TRUE(asked == SCHED_FIFO || asked == SCHED_OTHER) << asked;
    unsetenv("ANALYZER_SIM_REALTIME");
    EXPECT_EQ(PolicyAfterServeLikeADevice(), SCHED_OTHER);
    setenv("ANALYZER_SIM_REALTIME", "1", 1);
    if (asked == SCHED_OTHER) {
        GTEST_SKIP() << "this system refuses real-time threads";
    }
}

// A test can wait until a reply the program gave up on is gone from the line.
TEST_F(PtyServerTest, IsQuietOnlyOnceNothingMoreGoesOut) {
    EXPECT_TRUE(server.WaitUntilQuiet(0ms));
    server.SetPaced(true); // the whole memory takes 5.7 s on the line
    {
        PtyClient port(link());
        ASSERT_TRUE(port.Write({5, 0, 0, 0}));
        EXPECT_EQ(port.Read(100, 2s).size(), 100u);
        EXPECT_FALSE(server.WaitUntilQuiet(200ms));
    } // closed: the rest of the reply reaches nobody
    EXPECT_TRUE(server.WaitUntilQuiet(10s));
}

TEST_F(PtyServerTest, AssemblesRequestsAcrossWritesAndAnswersBackToBackRequests) {
    PtyClient port(server.SlavePath());
    ASSERT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write({255, 0}));
    // Two bytes are half a request, so nothing may come back until the other two arrive.
    EXPECT_EQ(port.Read(1, 100ms), Bytes{});
    ASSERT_TRUE(port.Write({0, 255}));
    EXPECT_EQ(port.Read(32, 500ms).size(), 32u);

    // Two requests in one write are answered one after the other.
    ASSERT_TRUE(port.Write({34, 0, 0, 0, 60, 0, 0, 0}));
    const Bytes replies = port.Read(8, 500ms);
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0], 34);
    EXPECT_EQ(replies[4], 60);
    using R = std::array<uint8_t, 4>;
    // The request sent in two halves is logged as one, and the double write as two.
    EXPECT_EQ(device.RequestLog(),
              (std::vector<R>{{255, 0, 0, 255}, {34, 0, 0, 0}, {60, 0, 0, 0}}));
}

TEST_F(PtyServerTest, ServesManyOpensAndNeverBlocksTheExclusiveOpen) {
    // Each turn closes its port at the end of the scope, so the server has to get through repeated
    // closes and still leave the slave free for an exclusive open.
    for (int i = 0; i < 20; ++i) {
        PtyClient port(link());
        ASSERT_TRUE(port.IsOpen()) << "open " << i << ": " << port.OpenError();
        ASSERT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x87, 0x1B})) << "open " << i;
    }
    PtyClient first(link());
    ASSERT_TRUE(first.IsOpen());
    PtyClient second(link());
    EXPECT_FALSE(second.IsOpen()); // held by the first, as a real port would be
    first.Close();
    PtyClient third(link());
    ASSERT_TRUE(third.IsOpen());
    EXPECT_EQ(third.Exchange({60, 0, 0, 0}, 4), (Bytes{60, 15, 3, 24}));
}

TEST_F(PtyServerTest, DropsAHalfRequestLeftByAClosedPortOrALongGap) {
    {
        PtyClient port(link());
        port.Write({60, 0});
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(50ms);
    PtyClient port(link());
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x87, 0x1B}));

    // Well beyond the server's gap of a second: under load its thread may take the half
    // request a good while after it was written, and the gap counts from then.
    port.Write({60, 0});
    std::this_thread::sleep_for(2000ms);
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x87, 0x1B}));
    using R = std::array<uint8_t, 4>;
    EXPECT_EQ(device.RequestLog(), (std::vector<R>{{34, 0, 0, 0}, {34, 0, 0, 0}}));
}

TEST_F(PtyServerTest, SleepsWhileNobodyHasThePortOpen) {
    {
        PtyClient port(link());
        ASSERT_EQ(port.Exchange({34, 0, 0, 0}, 4).size(), 4u);
    }
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(500ms);
    // A server spinning on the closed slave would burn the whole half second.
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.1);
    PtyClient port(link());
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4).size(), 4u);
}

TEST_F(PtyServerTest, ALongReplyArrivesWholeUnpaced) {
    MemoryImage memory{};
    for (size_t i = 0; i < memory.size(); ++i) {
        // Mixing in the high byte makes neighbouring 256-byte blocks differ, so a lost or repeated
        // block would show in the comparison.
        memory[i] = static_cast<uint8_t>(i ^ (i >> 8));
    }
    device.SetMemory(memory);
    PtyClient port(link());
    const Bytes image = port.Exchange({5, 0, 0, 0}, 32768);
    ASSERT_EQ(image.size(), 32768u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
}

TEST_F(PtyServerTest, AStalledReplyStopsAfterItsBytes) {
    device.SetStallAfter(100);
    PtyClient port(link());
    // The client asks for everything and stops after 300 ms without a byte, leaving the 100 that
    // were sent.
    EXPECT_EQ(port.Exchange({5, 0, 0, 0}, 32768, 300ms).size(), 100u);
    device.SetNoReply(true);
    EXPECT_TRUE(port.Exchange({34, 0, 0, 0}, 4, 200ms).empty());
}

TEST_F(PtyServerTest, VanishLooksLikeAnUnpluggedAdapter) {
    PtyClient port(link());
    ASSERT_EQ(port.Exchange({34, 0, 0, 0}, 4).size(), 4u);
    const QString slave = server.SlavePath();
    server.Vanish();
    const int got = port.ReadOnce();
    // A read on a hung-up terminal may give end of file or EIO, and either counts as unplugged.
    EXPECT_TRUE(got == 0 || got == -EIO) << got;
    EXPECT_FALSE(QFileInfo::exists(slave));
    EXPECT_FALSE(QFileInfo(link()).isSymLink());
    EXPECT_FALSE(port.Write({34, 0, 0, 0}));
    server.Stop(); // harmless after the vanish
}

TEST(PtyServer, StopsCleanlyAndRefusesToReplaceAFile) {
    QTemporaryDir dir;
    AnalyzerDevice device;
    const QString link = dir.filePath(QStringLiteral("port"));
    {
        PtyServer server(device);
        ASSERT_TRUE(server.Start(nullptr, link));
        QString error;
        EXPECT_FALSE(server.Start(&error)); // already serving
        EXPECT_FALSE(error.isEmpty());
        PtyClient port(link); // left open while the server goes away
        ASSERT_TRUE(port.IsOpen());
    } // the destructor stops the thread
    // The link goes away with the server even though a client still had the port open.
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    PtyServer server(device);
    QString error;
    // An ordinary file at the link's path makes Start fail with an error naming that path, and its
    // contents stay as they were.
    EXPECT_FALSE(server.Start(&error, link));
    EXPECT_TRUE(error.contains(link));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep");

    // A link left behind by a simulator that was killed is replaced.
    file.remove();
    // A symbolic link, unlike a file, may be replaced, even when its target exists as /dev/null
    // does.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    ASSERT_TRUE(server.Start(&error, link));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), server.SlavePath());
}

} // namespace
} // namespace analyzer::sim
