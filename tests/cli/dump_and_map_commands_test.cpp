/*
 * Tests the two commands that read the analyzer's memory: one writes it to a file, the other draws
 * it as a map of pages. Most tests set up the simulated device, run the tool to its end and
 * compare its output with the device's memory. The progress test drives the process itself,
 * because it needs standard error on a terminal while standard output stays a pipe.
 */
#include "cli_fixture.h"

#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace analyzer::cli::test {
namespace {

using DumpCommand = CliFixture;
using MapCommand = CliFixture;

TEST_F(DumpCommand, WritesTheWholeMemoryAddressZeroFirst) {
    device.FillSample(30, 2);
    device.SetSerialNumber(777001);
    StartSimulator();
    const ToolRun run =
        Run({QStringLiteral("dump"), QStringLiteral("--out"), file(QStringLiteral("memory.bin")),
             QStringLiteral("--port"), QStringLiteral("COM20")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, QStringLiteral("Память анализатора № 777001: 32768 байт записаны в ") +
                           file(QStringLiteral("memory.bin")) + QLatin1Char('\n'));
    const auto memory = device.Memory();
    // Byte n of the file is address n of the memory, and the size must match too, since QByteArray
    // compares both.
    EXPECT_EQ(read(QStringLiteral("memory.bin")),
              QByteArray(reinterpret_cast<const char*>(memory.data()), MemorySize));
}

TEST_F(DumpCommand, AnUnwritableFolderIsToldBeforeTheAnalyzerIsRead) {
    StartSimulator();
    // The folder "no/folder" does not exist, so the file cannot be created.
    const ToolRun run = Run({QStringLiteral("dump"), QStringLiteral("--out"),
                             file(QStringLiteral("no/folder/memory.bin")), QStringLiteral("--port"),
                             QStringLiteral("COM20")});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.err.contains(QStringLiteral("нельзя записать"))) << run;
    // An empty log shows that the failure came before any request, which spares the user a long
    // read with nowhere to put the result.
    EXPECT_TRUE(device.RequestLog().empty());
}

// The progress line, seen as a person sees it: standard error on a terminal, at the real line
// speed.
TEST_F(DumpCommand, ShowsItsProgressOnATerminalAndOnlyThere) {
    // Without pacing the read could end too soon for the steps near the middle, which are checked
    // below, to be drawn.
    server.SetPaced(true);
    StartSimulator();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    QProcess tool;
    // Runs in the child after QProcess has set up its channels and before the tool starts, so it
    // replaces standard error alone. Only calls allowed between fork and exec may stand here, and
    // dup2 is one.
    tool.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    tool.start(QStringLiteral(ANALYZER_CLI_PATH),
               {QStringLiteral("dump"), QStringLiteral("--out"), file(QStringLiteral("m.bin")),
                QStringLiteral("--port"), QStringLiteral("COM20"), QStringLiteral("--program-dir"),
                dir.path()});
    ASSERT_TRUE(tool.waitForStarted());
    ::close(slave);
    QByteArray terminal;
    // The terminal is read while the tool runs, since its buffer is small and a full one would
    // block the tool's writing.
    while (tool.state() != QProcess::NotRunning || terminal.isEmpty()) {
        pollfd ready{master, POLLIN, 0};
        // The wait is limited to 100 ms so that the loop also comes round to check the process
        // when nothing is printed.
        if (::poll(&ready, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            // On Linux, reading the master fails once the last slave end is closed. That is why
            // the parent's own copy had to be closed after the start; otherwise this end would not
            // be seen.
            if (got <= 0) {
                break;
            }
            terminal.append(buffer, got);
        }
        // There is no event loop here, so this call with no waiting time lets QProcess notice that
        // the tool has ended.
        tool.waitForFinished(0);
    }
    tool.waitForFinished(30000);
    ::close(master);
    EXPECT_EQ(tool.exitCode(), 0);
    const QString text = QString::fromUtf8(terminal);
    // The carriage return and the erase sequence come before the text, so each drawing replaces
    // the one before it on the same line.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\033[KЗагрузка содержимого памяти [#")))
        << text.toStdString();
    // The progress moves in steps and may pass over one of the two numbers.
    EXPECT_TRUE(text.contains(QStringLiteral(" 50 %")) || text.contains(QStringLiteral(" 51 %")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\033[K"))) << "the line is gone at the end";
    // Standard output, a pipe here, holds the result alone.
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardOutput())
                    .startsWith(QStringLiteral("Память анализатора №")));
}

TEST_F(MapCommand, DrawsThePagesAsTheMapWindowColoursThemAndListsTheNumbers) {
    // Page 3 with its first element activated, page 7 without, the rest free.
    StoreRecords({{3, Indicator(1503, 2)}, {7, Indicator(1507, 0)}});
    StartSimulator();
    // The same pages are drawn with both command sets; the old one does not report the number of
    // active records, so the last summary line differs.
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old);
        device.SetOldFirmware(old);
        const ToolRun run =
            Run({QStringLiteral("map"), QStringLiteral("--port"), QStringLiteral("COM20")});
        ASSERT_EQ(run.exitCode, 0) << run;
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        EXPECT_EQ(lines[0], QStringLiteral("Карта памяти анализатора № ") +
                                QString::number(device.SerialNumber()));
        // A row holds 25 pages after a label of 7 characters. Page 3 is the fourth mark and page 7
        // the eighth.
        EXPECT_EQ(lines[3], QStringLiteral("   0   ...#...o................."));
        EXPECT_EQ(lines[4], QStringLiteral("  25   ") + QString(25, QLatin1Char('.')));
        EXPECT_EQ(lines[22], QStringLiteral(" 475   ") + QString(25, QLatin1Char('.')));
        EXPECT_TRUE(lines.contains(QStringLiteral(
            "# первый ЭИ активирован: 1   o ЭИ не активированы: 1   . свободна: 498")));
        EXPECT_TRUE(lines.contains(
            old ? QStringLiteral("Занято страниц: 2 (старый набор команд)")
                : QStringLiteral("Занято страниц: 2, активных записей по анализатору: 2")));
        EXPECT_TRUE(
            run.out.endsWith(QStringLiteral("Страница  Номер\n       3  1503\n       7  1507\n")))
            << run;
    }
}

} // namespace
} // namespace analyzer::cli::test
