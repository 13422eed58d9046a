// The demo keeps its files apart from a real analyzer's: a table loaded and saved there never
// becomes the database of a real start.
#include "app/startup.h"
#include "link/link_fixture.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "widgets/panel_pb.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(ChooseDemoProgramDir, TheCommandLineFolderElseDemoInTheUserDataFolder) {
    EXPECT_EQ(ChooseDemoProgramDir("", "/home/u/.local/share/Analyzer"),
              "/home/u/.local/share/Analyzer/demo");
    EXPECT_EQ(ChooseDemoProgramDir("/tmp/given", "/home/u/.local/share/Analyzer"), "/tmp/given");
    // Whatever a real start would choose, the demo's folder is another one.
    const auto anyWritable = [](const QString&) {
        return true;
    };
    for (const char* executableDir : {"/opt/analyzer", "/usr/bin"}) {
        EXPECT_NE(ChooseDemoProgramDir("", "/home/u/data"),
                  ChooseProgramDir(executableDir, "", "/home/u/data", anyWritable));
    }
}

TEST(DemoFolder, ATableLoadedAndSavedInTheDemoLeavesTheRealFolderUntouched) {
    test::TempProgramDir real; // where a real start beside the executable keeps its files
    test::TempProgramDir userData;
    test::TempProgramDir system; // a machine without serial ports
    const QString demoDir = ChooseDemoProgramDir({}, userData.path());
    ASSERT_TRUE(QDir().mkpath(demoDir));
    test::TestClock clock;
    {
        TMain window(clock, ProgramPaths::For(real.file("analyzer"), demoDir, {}));
        window.SetUnattended(true);
        window.session().link.SetPortRoots(test::IsolatedPortRoots(system));
        DemoAnalyzer demo;
        QString error;
        ASSERT_TRUE(demo.Start(window.session().link, &error)) << error.toStdString();

        window.Item("MenuItem21")->trigger(); // "Считать данные из анализатора"
        EXPECT_EQ(window.session().database.IndicatorBase.FindFreeRow(),
                  DemoAnalyzer::SampleIndicators + 1);
        // The port panel tells the simulated analyzer from a real one.
        EXPECT_EQ(window.PanelPB1->Caption(), demo.PortName() + QStringLiteral(" (демо)"));
        window.Item("MenuItem2")->trigger(); // "Сохранить базу данных в файле"
        window.Item("MenuItem40")->trigger(); // "Создать/обновить архив"
        ASSERT_TRUE(window.CloseProgram());
    }
    EXPECT_EQ(EntriesOf(real.path()), QStringList()) << "the real folder was written";
    const QStringList demoFiles = EntriesOf(demoDir);
    for (const char* name : {"Analyzer.Fbd", "Analyzer.Fbda", "Analyzer.ini"}) {
        EXPECT_TRUE(demoFiles.contains(QLatin1String(name))) << name;
    }
    QFile database(QDir(demoDir).filePath("Analyzer.Fbd"));
    EXPECT_EQ(database.size(), 5000 * 192);
}

// The program itself: started with --demo it takes the demo's folder, never the folder beside
// its executable; --program-dir still chooses.
class DemoProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of the program in a folder of its own, which a real start would take.
        executable_ = bin_.file("analyzer");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ANALYZER_BINARY), executable_));
    }
    // Starts the copy and waits for it to hold a program folder; false when it held none.
    bool RunUntilLocked(const QStringList& arguments, const QString& lockFolder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ANALYZER_UNATTENDED", "1");
        env.insert("XDG_DATA_HOME", data_.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(executable_, arguments);
        if (!program.waitForStarted(10000)) {
            return false;
        }
        const QString lock = QDir(lockFolder).filePath("Analyzer.lock");
        bool locked = false;
        for (int i = 0; i < 400 && !locked && program.state() == QProcess::Running; ++i) {
            QThread::msleep(25);
            locked = QFile::exists(lock);
        }
        program.terminate();
        program.waitForFinished(10000);
        return locked;
    }

    test::TempProgramDir bin_;
    test::TempProgramDir data_;
    QString executable_;
};

TEST_F(DemoProcess, DemoTakesTheDemoFolderAndLeavesTheExecutablesFolderAlone) {
    EXPECT_TRUE(RunUntilLocked({"--demo"}, data_.file("Analyzer/demo")));
    EXPECT_EQ(EntriesOf(bin_.path()), QStringList{"analyzer"});
    EXPECT_FALSE(QFile::exists(data_.file("Analyzer/Analyzer.lock")));
}

TEST_F(DemoProcess, AProgramFolderGivenWithDemoIsHonoured) {
    test::TempProgramDir given;
    EXPECT_TRUE(RunUntilLocked({"--demo", "--program-dir", given.path()}, given.path()));
    EXPECT_EQ(EntriesOf(bin_.path()), QStringList{"analyzer"});
    EXPECT_FALSE(QFile::exists(data_.file("Analyzer/demo")));
}

} // namespace
} // namespace analyzer
