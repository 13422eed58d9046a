#include "cli_fixture.h"

#include <QFileInfo>
#include <QProcess>

namespace analyzer::cli::test {
namespace {

using PortsCommand = CliFixture;

TEST_F(PortsCommand, ListsAPortOfTheMapWithItsDeviceAndAccess) {
    StartSimulator();
    const ToolRun run = Run({QStringLiteral("ports")});
    ASSERT_EQ(run.exitCode, 0) << run;
    const QString slave = QFileInfo(linkPath()).symLinkTarget();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto line = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("COM20  "));
    });
    ASSERT_NE(line, lines.end()) << run;
    EXPECT_TRUE(line->contains(linkPath())) << line->toStdString();
    EXPECT_TRUE(line->endsWith(QStringLiteral("  свободен"))) << line->toStdString();
}

TEST_F(PortsCommand, AMappedPortWhoseDeviceIsGoneIsListedAsAbsent) {
    const QString gone = file(QStringLiteral("gone"));
    write(QStringLiteral("Analyzer.ports"), "COM21=" + gone.toUtf8() + '\n');
    const ToolRun run = Run({QStringLiteral("ports")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("COM21  ") + gone + QStringLiteral("  нет устройства")))
        << run;
    EXPECT_FALSE(run.out.contains(QStringLiteral("не найдено"))) << run;
    // The user's line stays for when the device is back.
    EXPECT_TRUE(read(QStringLiteral("Analyzer.ports")).contains("COM21="));
}

TEST_F(PortsCommand, APortAnotherProgramLocksIsBusyAndNamesIt) {
    StartSimulator();
    QProcess holder;
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, os, sys, time\n"
                                 "fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
                                 "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(60)\n"),
                  linkPath()});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const qint64 pid = holder.processId();
    const ToolRun run = Run({QStringLiteral("ports")});
    holder.kill();
    holder.waitForFinished(10000);
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.contains(QStringLiteral("  занят: python3 (PID %1)\n").arg(pid))) << run;
}

} // namespace
} // namespace analyzer::cli::test
