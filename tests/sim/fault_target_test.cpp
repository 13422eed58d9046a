#include "ask.h"
#include "pty_client.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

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

// The port as the program meets it once the device has gone: the next read ends the line.
bool HungUp(PtyClient& port) {
    for (int i = 0; i < 500; ++i) {
        const int got = port.ReadOnce();
        if (got == 0 || got == -EIO) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

bool Gone(const QString& link) {
    for (int i = 0; i < 500 && QFileInfo(link).isSymLink(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return !QFileInfo(link).isSymLink();
}

TEST(FaultTarget, PortVanishesInTheMiddleOfAReplyAndCanBePluggedInAgain) {
    QTemporaryDir dir;
    AnalyzerDevice device;
    PtyServer server(device);
    const QString link = dir.filePath(QStringLiteral("analyzer"));
    ASSERT_TRUE(server.Start(nullptr, link));
    server.VanishDuringReply(5, 1000, 1, PtyServer::VanishWhen::OnceTaken);
    {
        PtyClient port(link);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4).size(), 4u); // other commands untouched
        server.BytesTaken(); // before the reply it aims at: no effect
        EXPECT_EQ(port.Exchange({5, 0, 0, 0}, 32768).size(), 32768u); // the occurrence spared
        const QString slave = server.SlavePath();
        ASSERT_TRUE(port.Write({5, 0, 0, 0}));
        // Nothing more comes, and the port stays until the program has taken what came.
        EXPECT_EQ(port.Read(32768, 300ms).size(), 1000u);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        server.BytesTaken();
        EXPECT_TRUE(HungUp(port));
        EXPECT_TRUE(Gone(link));
        EXPECT_FALSE(QFileInfo::exists(slave));
    }
    server.Stop();
    ASSERT_TRUE(server.Start(nullptr, link)); // plugged in again: whole replies
    PtyClient port(link);
    EXPECT_EQ(port.Exchange({5, 0, 0, 0}, 32768).size(), 32768u);
}

// Without word from the program the port goes by itself: a few milliseconds after the bytes,
// or, when it waits for them to be taken, as soon as the program lets the port go.
TEST(FaultTarget, AVanishingGoesAfterItsGraceOrWhenTheProgramClosesThePort) {
    QTemporaryDir dir;
    AnalyzerDevice device;
    PtyServer server(device);
    const QString link = dir.filePath(QStringLiteral("analyzer"));
    ASSERT_TRUE(server.Start(nullptr, link));
    server.VanishDuringReply(34, 2);
    {
        PtyClient port(link);
        ASSERT_TRUE(port.Write({34, 0, 0, 0}));
        EXPECT_TRUE(HungUp(port));
        EXPECT_TRUE(Gone(link));
    }
    server.Stop();

    ASSERT_TRUE(server.Start(nullptr, link));
    server.VanishDuringReply(34, 2, 0, PtyServer::VanishWhen::OnceTaken);
    {
        PtyClient port(link);
        ASSERT_TRUE(port.Write({34, 0, 0, 0}));
        EXPECT_EQ(port.Read(4, 200ms).size(), 2u);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    } // the program gives up and closes the port
    EXPECT_TRUE(Gone(link));
}

} // namespace
} // namespace analyzer::sim
