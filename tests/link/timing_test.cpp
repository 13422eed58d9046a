// The timing rules at real speed, one test each. These run alone (RUN_SERIAL): the lower
// bounds are the rules, the upper bounds only catch a wait that never ends, with room for a
// loaded machine and the sanitizers.
#include "link/analyzer_commands.h"
#include "link/serial_port.h"

#include "link_fixture.h"
#include "pty_peer.h"
#include "support/scripted_operator.h"
#include "support/test_clock.h"
#include "util/operation_pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace analyzer::test {
namespace {

// How late a wait may end on a loaded machine before the test calls it wrong.
constexpr int64_t SlackMs = 1500;

// Real speed: the one place the port layer's own time-outs and settle are measured.
TEST(SerialPortTiming, AShortReplyTimesOutAfterAboutTwoHundredMsAndAWriteSettlesFiftyMs) {
    IsolatedPorts ports;
    SystemClock clock;
    SerialPort port(clock);
    port.Directory().SetRoots(ports.Roots());
    port.Directory().SetMapPath(ports.MapPath());
    port.BaudRate = 57600;
    PtyPeer peer([](const PtyPeer::Request&) { return std::vector<uint8_t>{1, 2, 3}; });
    ports.MapPort(2, peer.SlavePath());
    port.RefreshPortTable();
    port.PortName = QStringLiteral("COM2");
    ASSERT_TRUE(port.EnsurePortOpen().ok());

    const uint8_t request[4] = {34, 0, 0, 0};
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(port.WriteBlock(request, 4).ok());
    const auto writeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    EXPECT_GE(writeMs, 50);
    EXPECT_LT(writeMs, SlackMs);

    uint8_t reply[4] = {9, 9, 9, 9};
    start = std::chrono::steady_clock::now();
    const PortResult read = port.ReadBlock(reply, 4);
    const auto readMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    EXPECT_EQ(read.code, LinkCode::NoConnection);
    EXPECT_GE(readMs, 200);
    EXPECT_LT(readMs, 200 + SlackMs);
    EXPECT_EQ(reply[0], 9); // nothing was read
    EXPECT_EQ(port.QueueCounts().input, 3u);
}

class ExchangeTiming : public ::testing::Test, protected LinkRig<ScriptedOperator, SystemClock> {};

// Real speed: a reply that never comes costs the 50 ms settle and one stall period.
TEST_F(ExchangeTiming, ASilentAnalyzerIsGivenUpAfterOneStallPeriod) {
    Serve(1, QStringLiteral("sim"));
    session.settings.Port = 1; // no search window and its pauses
    session.link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
    ASSERT_EQ(session.link.LinkError(), 0);

    device.SetNoReply(true);
    const auto start = std::chrono::steady_clock::now();
    session.link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(session.link.LinkError(), LinkCode::NoConnection);
    EXPECT_GE(ms, 245); // whole milliseconds of the monotonic clock
    EXPECT_LT(ms, 250 + SlackMs);
}

// A pause that keeps the screen current runs its companion at once, again within the pause and
// once more at its end, and still waits the whole time.
TEST(ClockTiming, AResponsivePauseRepaintsFromItsStartToItsEnd) {
    SystemClock clock;
    std::vector<int64_t> calls;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    clock.pauseResponsively(50, [&] { calls.push_back(since()); });
    const int64_t total = since();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_LT(calls.front(), 50);
    EXPECT_GE(calls.back(), 50);
    EXPECT_GE(total, 50);
    EXPECT_LT(total, 50 + SlackMs);
}

// An operation's own pause keeps the windows painting through its whole length but handles none
// of the person's input.
TEST(ClockTiming, AnOperationPauseRepaintsAndHoldsTheInputBack) {
    ScriptedOperator op;
    SystemClock clock;
    const auto start = std::chrono::steady_clock::now();
    PauseRepainting(clock, op, 60);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_GE(ms, 60);
    EXPECT_LT(ms, 60 + SlackMs);
    EXPECT_GE(op.paintPolls, 4); // within every 16 ms frame at least
    EXPECT_EQ(op.eventPolls, 0);
}

// Real milliseconds until the clock shows more than it shows now (at most `limitMs`).
int64_t MsUntilTheClockMoves(const Clock& clock, int64_t limitMs) {
    const int64_t shown = clock.monotonicMs();
    const auto start = std::chrono::steady_clock::now();
    int64_t waited = 0;
    while (clock.monotonicMs() == shown && waited < limitMs) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    }
    return waited;
}

// The test clock skips a settle of the line but still leaves the peer the settle's time: it
// stands still that long, so the stall period that follows ends no sooner than after the real
// settle. Operator pauses are skipped outright, and settles in a row overlap instead of adding up.
TEST(TestClockTiming, ASkippedSettleStillLeavesThePeerItsTime) {
    TestClock clock;
    clock.pause(50);
    EXPECT_EQ(clock.pausedMs, 50);
    EXPECT_GE(MsUntilTheClockMoves(clock, 50 + SlackMs), 49); // whole milliseconds
    const int64_t afterHold = clock.monotonicMs();
    EXPECT_LT(MsUntilTheClockMoves(clock, SlackMs), SlackMs); // and then it runs again
    EXPECT_GT(clock.monotonicMs(), afterHold);

    TestClock operatorPause;
    operatorPause.pause(2000);
    EXPECT_LT(MsUntilTheClockMoves(operatorPause, 2000), SlackMs);

    TestClock manySettles;
    for (int i = 0; i < 20; ++i) {
        manySettles.pause(100); // 2 s if they added up
    }
    EXPECT_EQ(manySettles.pausedMs, 2000);
    EXPECT_LT(MsUntilTheClockMoves(manySettles, 2000), 100 + SlackMs);

    // Never backwards, across a hold and out of it.
    TestClock steady;
    int64_t last = steady.monotonicMs();
    for (int i = 0; i < 200; ++i) {
        if (i % 40 == 0) {
            steady.pause(30);
        }
        const int64_t now = steady.monotonicMs();
        EXPECT_GE(now, last);
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace
} // namespace analyzer::test
