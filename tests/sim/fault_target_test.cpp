#include "ask.h"
#include "pty_client.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

namespace analyzer::sim {
namespace {

using namespace std::chrono_literals;
using test::Ask;
using test::Bytes;
using test::PtyClient;

// An aimed fault strikes one command from a chosen occurrence on and leaves the rest whole, so
// a test can break the one exchange of an operation it means.
TEST(FaultTarget, StrikesOnlyTheChosenCommandFromTheChosenOccurrence) {
    AnalyzerDevice device;
    device.SetStallAfter(1);
    device.SetFaultTarget({29}, 2);
    EXPECT_EQ(Ask(device, 29).size(), 4u);
    EXPECT_EQ(Ask(device, 34).size(), 4u);
    EXPECT_EQ(Ask(device, 29).size(), 4u);
    EXPECT_EQ(Ask(device, 29), Bytes{29});
    EXPECT_EQ(Ask(device, 29), Bytes{29});
    EXPECT_EQ(Ask(device, 34).size(), 4u);

    device.SetStallAfter(-1);
    device.SetNoReply(true);
    device.SetFaultTarget({21});
    EXPECT_EQ(Ask(device, 21, 0x7F, 0x00, 0x55), Bytes{}); // silent, and nothing written
    EXPECT_EQ(device.Memory()[0x7F00], 0);
    EXPECT_EQ(Ask(device, 20, 0x7F, 0x00).size(), 4u);

    device.SetFaultTarget({}); // every request again, as before aiming
    EXPECT_EQ(Ask(device, 34), Bytes{});

    // A not-recognised command aimed at is known until its chosen occurrence.
    device.SetNoReply(false);
    device.SetNotRecognised({20, 34});
    device.SetFaultTarget({20}, 1);
    EXPECT_EQ(Ask(device, 20, 0x7F, 0x00), (Bytes{20, 0, 0, 0}));
    EXPECT_EQ(Ask(device, 20, 0x7F, 0x00), (Bytes{20, 222, 222, 222}));
    EXPECT_EQ(Ask(device, 34), (Bytes{34, 222, 222, 222})); // not aimed at: at once
}

TEST(FaultTarget, AReplySourceSendsItsOwnBytesAfterTheCommandTookEffect) {
    AnalyzerDevice device;
    std::vector<Bytes> seen;
    device.SetReplySource([&](const Request& request, Bytes reply) {
        seen.push_back(reply);
        return Bytes{request[0], 1, 2};
    });
    EXPECT_EQ(Ask(device, 21, 0x10, 0x00, 0x42), (Bytes{21, 1, 2}));
    EXPECT_EQ(device.Memory()[0x1000], 0x42);
    EXPECT_EQ(seen, (std::vector<Bytes>{{21, 0, 0, 0}}));
    device.SetReplySource({});
    EXPECT_EQ(Ask(device, 20, 0x10, 0x00), (Bytes{20, 0, 0, 0x42}));
}

TEST(FaultTarget, PortVanishesInTheMiddleOfAReplyAndCanBePluggedInAgain) {
    QTemporaryDir dir;
    AnalyzerDevice device;
    PtyServer server(device);
    const QString link = dir.filePath(QStringLiteral("analyzer"));
    ASSERT_TRUE(server.Start(nullptr, link));
    server.VanishDuringReply(5, 1000, 1);
    {
        PtyClient port(link);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4).size(), 4u);        // other commands untouched
        EXPECT_EQ(port.Exchange({5, 0, 0, 0}, 32768).size(), 32768u); // the occurrence spared
        const QString slave = server.SlavePath();
        ASSERT_TRUE(port.Write({5, 0, 0, 0}));
        EXPECT_EQ(port.Read(32768, 300ms).size(), 1000u);
        const int got = port.ReadOnce();
        EXPECT_TRUE(got == 0 || got == -EIO) << got;
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(slave));
    }
    server.Stop();
    ASSERT_TRUE(server.Start(nullptr, link)); // plugged in again: whole replies
    PtyClient port(link);
    EXPECT_EQ(port.Exchange({5, 0, 0, 0}, 32768).size(), 32768u);
}

} // namespace
} // namespace analyzer::sim
