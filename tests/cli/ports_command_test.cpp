/*
 * Runs the tool's ports command in the test's own folder and reads its printed list. One test
 * expects a mapped port with a live simulated device behind it, the other maps a name to a path
 * that does not exist and expects the tool to leave it out of the list but not out of the map.
 */
#include "cli_fixture.h"

#include <QFileInfo>

namespace analyzer::cli::test {
namespace {

using PortsCommand = CliFixture;

TEST_F(PortsCommand, ListsAPortOfTheMapWithItsDeviceAndAccess) {
    StartSimulator();
    const ToolRun run = Run({QStringLiteral("ports")});
    ASSERT_EQ(run.exitCode, 0) << run;
    const QString slave = QFileInfo(linkPath()).symLinkTarget();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The two spaces after the number keep a longer name such as COM200 from matching.
    const auto line = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("COM20  "));
    });
    ASSERT_NE(line, lines.end()) << run;
    EXPECT_TRUE(line->contains(linkPath())) << line->toStdString();
    EXPECT_TRUE(line->endsWith(QStringLiteral("доступен"))) << line->toStdString();
}

TEST_F(PortsCommand, AMappedPortWhoseDeviceIsGoneIsNotListed) {
    write(QStringLiteral("Analyzer.ports"),
          "COM21=" + file(QStringLiteral("gone")).toUtf8() + '\n');
    const ToolRun run = Run({QStringLiteral("ports")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_FALSE(run.out.contains(QStringLiteral("COM21"))) << run;
    // The user's line stays for when the device is back.
    EXPECT_TRUE(read(QStringLiteral("Analyzer.ports")).contains("COM21="));
}

} // namespace
} // namespace analyzer::cli::test
