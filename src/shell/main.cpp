#include "app/startup.h"
#include "shell/analyzer_application.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "util/clock.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

using namespace analyzer;

int main(int argc, char** argv) {
    AnalyzerApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Программа для работы с анализатором индикаторов коррозионных процессов"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption programDirOption(
        QStringLiteral("program-dir"),
        QStringLiteral("Folder of the program's files (settings, database, archive)."),
        QStringLiteral("DIR"));
    parser.addOption(programDirOption);
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Adds a simulated analyzer with sample indicators as a serial port."));
    parser.addOption(demoOption);
    parser.process(app);

    // Start-up checks and messages run unattended under scripts and tests.
    const bool unattended = qEnvironmentVariableIntValue("ANALYZER_UNATTENDED") != 0;
    app.SetUnattended(unattended);

    const QString executableDir = QApplication::applicationDirPath();
    const QString programDir =
        ChooseProgramDir(executableDir, parser.value(programDirOption),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(programDir);

    SingleInstance instance(programDir);
    if (instance.Acquire() == SingleInstance::Result::HeldByAnother) {
        const QString text = QStringLiteral("Программа уже запущена!");
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        if (!unattended) {
            QMessageBox::warning(nullptr, ProgramCaption(), text);
        }
        return 1;
    }

    SystemClock clock;
    const ProgramPaths paths = ProgramPaths::For(QApplication::applicationFilePath(), programDir,
                                                 FindHelpDir(executableDir));
    std::unique_ptr<DemoAnalyzer> demo; // outlives the window, which closes its port on exit
    TMain window(clock, paths);
    if (parser.isSet(demoOption)) {
        demo = std::make_unique<DemoAnalyzer>();
        QString error;
        if (!demo->Start(window.session().link, &error)) {
            std::fprintf(stderr, "demo analyzer: %s\n", qUtf8Printable(error));
        }
    }
    window.SetUnattended(unattended);
    window.ShowByTheSettings();
    return QApplication::exec();
}
