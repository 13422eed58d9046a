// The simulator's line speed at real speed. Runs alone (RUN_SERIAL): the lower bound is the
// rule, the upper bound only catches a reply that crawls, with room for a loaded machine and
// the sanitizers.
#include "pty_client.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace analyzer::sim {
namespace {

using namespace std::chrono_literals;
using test::PtyClient;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

TEST(PtyServerPacing, PacedReplyTakesTheLineTime) {
    QTemporaryDir dir;
    AnalyzerDevice device;
    PtyServer server(device);
    const QString link = dir.filePath(QStringLiteral("analyzer"));
    QString error;
    ASSERT_TRUE(server.Start(&error, link)) << error.toStdString();
    server.SetPaced(true);

    PtyClient port(link);
    const auto start = Clock::now();
    const Bytes head = port.Exchange({5, 0, 0, 0}, 576);
    const double headSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Bytes rest = port.Read(32768 - 576, 500ms);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(head.size() + rest.size(), 32768u);
    // 576 bytes at 5760 a second take 0.1 s, 32768 bytes 5.69 s.
    EXPECT_GT(headSeconds, 0.09);
    EXPECT_GT(seconds, 5.5);
    EXPECT_LT(seconds, 12.0);
}

} // namespace
} // namespace analyzer::sim
