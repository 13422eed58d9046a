#include "cli_fixture.h"

#include <QFileInfo>

#include <functional>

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

// The search finds the analyzer on a port of its own choosing, then cannot read its serial
// number (no reply, or one that stops after two bytes): the failure is told once, by the search,
// and the command that started it ends with it.
TEST_F(IdentifyCommand, ASerialNumberLostInTheSearchIsToldOnce) {
    StartSimulator();
    const QString told = QStringLiteral("analyzer-cli: ошибка 6: Нет связи через СОМ порт.\n");
    const std::function<void()> faults[] = {
        [&] { device.SetSilentTo({34}); },
        [&] {
            device.SetSilentTo({});
            device.SetStallAfter(2);
            device.SetFaultTarget({34});
        },
    };
    for (const auto& fault : faults) {
        fault();
        for (const QStringList& command :
             {QStringList{QStringLiteral("identify")},
              QStringList{QStringLiteral("download"), QStringLiteral("--db"),
                          file(QStringLiteral("Analyzer.Fbd"))}}) {
            SCOPED_TRACE(command.first().toStdString());
            const ToolRun run = Run(command);
            EXPECT_EQ(run.exitCode, 1) << run;
            EXPECT_EQ(run.err.count(told), 1) << run;
            EXPECT_TRUE(run.err.endsWith(told)) << run;
            EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Analyzer.Fbd"))));
        }
    }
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
