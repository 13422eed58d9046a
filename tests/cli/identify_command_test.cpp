/*
 * Runs the identify command against the simulated analyzer and checks how it finds the port and
 * what it reports. The port comes from the command line or, without one, from the settings file in
 * the program's folder. Failures fall into two groups: a port that cannot be used ends with code
 * 1, and a name that is no port ends with code 2.
 */
#include "cli_fixture.h"

namespace analyzer::cli::test {
namespace {

using IdentifyCommand = CliFixture;

TEST_F(IdentifyCommand, PrintsTheSerialNumberTheSoftwareVersionAndThePort) {
    StartSimulator();
    device.SetSerialNumber(4321);
    // Each part is printed with two digits, so 23, 7, 12 becomes 23.07.12.
    device.SetFirmwareVersion(23, 7, 12);
    const ToolRun run =
        Run({QStringLiteral("identify"), QStringLiteral("--port"), QStringLiteral("COM20")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, QStringLiteral("Анализатор № 4321\nВерсия ПО: 23.07.12\nПорт: COM20 (") +
                           linkPath() + QStringLiteral(")\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run;

    // The same running device now answers with the old command set, which has no version to
    // report. The port is also given in lower case, which must work as well.
    device.SetOldFirmware(true);
    const ToolRun old =
        Run({QStringLiteral("identify"), QStringLiteral("--port"), QStringLiteral("com20")});
    ASSERT_EQ(old.exitCode, 0) << old;
    EXPECT_TRUE(old.out.contains(QStringLiteral("Версия ПО: не сообщает (старый набор команд)\n")))
        << old;
}

TEST_F(IdentifyCommand, FindsTheAnalyzerOnThePortTheProgramRemembers) {
    StartSimulator();
    // The settings hold the bare number: 20 stands for COM20. No --port is passed, so the port can
    // come from here.
    write(QStringLiteral("Analyzer.ini"), "PORT=20\n");
    const ToolRun run = Run({QStringLiteral("identify")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(
        run.out.endsWith(QStringLiteral("Порт: COM20 (") + linkPath() + QStringLiteral(")\n")))
        << run;
    // The program's settings are the program's: the tool only reads them.
    EXPECT_EQ(read(QStringLiteral("Analyzer.ini")), "PORT=20\n");
}

TEST_F(IdentifyCommand, NoAnalyzerOnThePortIsErrorEightySixWithTheProgramsText) {
    // A port that answers nothing, and a port whose device is gone.
    StartSimulator();
    device.SetNoReply(true);
    // COM20 has the silent device. Both ports must give the same message, and the single request
    // logged below belongs to COM20.
    for (const char* port : {"COM20", "COM21"}) {
        SCOPED_TRACE(port);
        const ToolRun run =
            Run({QStringLiteral("identify"), QStringLiteral("--port"), QLatin1String(port)});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.err, QStringLiteral("analyzer-cli: ошибка 86:  Ошибка открытия порта или "
                                          "устройство не готово.\n"))
            << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
    }
    // Only the named port was tried.
    EXPECT_EQ(device.RequestLog().size(), 1u);
}

TEST_F(IdentifyCommand, APortNameThatIsNoComPortIsAUsageError) {
    // The first two lie just outside the range of 1 to 255. A bare "20" is refused too, although
    // the settings file stores the number that way.
    for (const char* port : {"COM0", "COM256", "/dev/ttyUSB0", "20"}) {
        SCOPED_TRACE(port);
        const ToolRun run =
            Run({QStringLiteral("identify"), QStringLiteral("--port"), QLatin1String(port)});
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_TRUE(run.err.contains(QStringLiteral("COM1 до COM255"))) << run;
    }
}

} // namespace
} // namespace analyzer::cli::test
