// --trace of analyzer-cli, analyzer-sim and the program: the two ends of one conversation trace
// the same bytes.
#include "cli_fixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace analyzer::cli::test {
namespace {

class TraceOption : public CliFixture {
protected:
    // Lines of requests and replies of a trace: direction, command and bytes, without time.
    QStringList Conversation(const QString& name) const {
        QStringList found;
        for (const QString& line : QString::fromUtf8(read(name)).split(QLatin1Char('\n'))) {
            // The time stamp, a space, the event in a column of seven, the text.
            const QString rest = line.section(QLatin1Char(' '), 1);
            const QString event = rest.left(7).trimmed();
            if (!line.startsWith(QLatin1Char(' ')) &&
                (event == QStringLiteral(">") || event == QStringLiteral("<"))) {
                found << event + rest.mid(7);
            }
        }
        return found;
    }
};

TEST_F(TraceOption, TheToolAndTheSimulatorTraceTheSameConversation) {
    QProcess simulator;
    simulator.start(QStringLiteral(ANALYZER_SIM_PATH),
                    {QStringLiteral("--link"), linkPath(), QStringLiteral("--sample"),
                     QStringLiteral("3"), QStringLiteral("--trace"),
                     file(QStringLiteral("sim.txt"))});
    ASSERT_TRUE(simulator.waitForReadyRead(10000)); // its "ждет запросов" line
    write(QStringLiteral("Analyzer.ports"), "COM20=" + linkPath().toUtf8() + '\n');

    const ToolRun run =
        Run({QStringLiteral("download"), QStringLiteral("--db"), file(QStringLiteral("db.Fbd")),
             QStringLiteral("--port"), QStringLiteral("COM20"), QStringLiteral("--trace"),
             file(QStringLiteral("cli.txt"))});
    ASSERT_EQ(run.exitCode, 0) << run;
    ::kill(static_cast<pid_t>(simulator.processId()), SIGTERM);
    ASSERT_TRUE(simulator.waitForFinished(10000));

    const QStringList tool = Conversation(QStringLiteral("cli.txt"));
    EXPECT_EQ(tool, Conversation(QStringLiteral("sim.txt")));
    EXPECT_EQ(tool.size(), 10); // identification, serial number, version, count, records
    EXPECT_TRUE(tool.contains(QStringLiteral("> 67 ReadActiveRecords      43 00 00 00")));
    EXPECT_TRUE(tool.contains(QStringLiteral("< 67 ReadActiveRecords      192 bytes")));

    const QString cli = QString::fromUtf8(read(QStringLiteral("cli.txt")));
    EXPECT_TRUE(cli.contains(QStringLiteral(" trace  analyzer-cli 12.05.17 download ")));
    EXPECT_TRUE(cli.contains(QStringLiteral(" open   COM20 ") + linkPath() + QLatin1Char('\n')));
    EXPECT_TRUE(cli.endsWith(QStringLiteral(" close  COM20: the command is done\n")));
    const QString sim = QString::fromUtf8(read(QStringLiteral("sim.txt")));
    EXPECT_TRUE(sim.contains(QStringLiteral(" open   pty ")));
    EXPECT_TRUE(sim.endsWith(QStringLiteral(" close  pty: the simulator stops\n")));
    // Both ends stamp their lines alike: ISO 8601 with the time zone.
    static const QRegularExpression stamp(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d "));
    for (const QString& trace : {cli, sim}) {
        EXPECT_TRUE(stamp.match(trace).hasMatch()) << trace.left(40).toStdString();
    }
}

TEST_F(TraceOption, ATraceThatCannotBeWrittenStopsTheToolBeforeTheAnalyzer) {
    StartSimulator();
    // The folder of the trace file does not exist, so the file cannot be created.
    const ToolRun run =
        Run({QStringLiteral("identify"), QStringLiteral("--port"), QStringLiteral("COM20"),
             QStringLiteral("--trace"), file(QStringLiteral("no/folder/trace.txt"))});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("analyzer-cli: протокол обмена не открыт: ")))
        << run;
    // The simulated device lives in this process, so its log shows directly that no request went
    // out.
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST_F(TraceOption, TheProgramOpensItsTraceAtStart) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ANALYZER_UNATTENDED"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ANALYZER_PATH),
                  {QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--trace"),
                   file(QStringLiteral("program.txt"))});
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 400 && read(QStringLiteral("program.txt")).isEmpty(); ++i) {
        QThread::msleep(25);
    }
    program.terminate();
    program.waitForFinished(10000);
    EXPECT_TRUE(
        QString::fromUtf8(read(QStringLiteral("program.txt")))
            .contains(QStringLiteral(" trace  analyzer 12.05.17 (> request to the analyzer")));
}

} // namespace
} // namespace analyzer::cli::test
