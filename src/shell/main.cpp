#include "app/access_codes.h"
#include "app/startup.h"
#include "link/protocol_trace.h"
#include "shell/analyzer_application.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "shell/program_icon.h"
#include "util/clock.h"

#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace analyzer;

namespace {

QCommandLineOption programDirOption() {
    return QCommandLineOption(
        QStringLiteral("program-dir"),
        QStringLiteral("Folder of the program's files (settings, database, archive)."),
        QStringLiteral("DIR"));
}

QCommandLineOption setAccessCodeOption() {
    return QCommandLineOption(
        QStringLiteral("set-access-code"),
        QStringLiteral("Asks for a new access code (service or programming) and stores its hash."),
        QStringLiteral("NAME"));
}

bool asksToSetAccessCode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--set-access-code", 17) == 0) {
            return true;
        }
    }
    return false;
}

// Setting an access code is a terminal job: no window, no display needed.
int setAccessCode(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(programDirOption());
    parser.addOption(setAccessCodeOption());
    parser.process(app);
    const QString programDir =
        ChooseProgramDir(QCoreApplication::applicationDirPath(), parser.value(programDirOption()),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(programDir);
    const ProgramPaths paths =
        ProgramPaths::For(QCoreApplication::applicationFilePath(), programDir, QString());
    return SetAccessCodeFromTerminal(AccessCodeStore(paths.AccessCodesPath),
                                     parser.value(setAccessCodeOption()));
}

} // namespace

int main(int argc, char** argv) {
    if (asksToSetAccessCode(argc, argv)) {
        QCoreApplication::setApplicationName(QStringLiteral("Analyzer"));
        return setAccessCode(argc, argv);
    }
    AnalyzerApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon()); // before any window, so that every one has it
    // The menu entry analyzer.desktop: desktops show its name and icon for the windows.
    QApplication::setDesktopFileName(QStringLiteral("analyzer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Программа для работы с анализатором индикаторов коррозионных процессов"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(programDirOption());
    // Listed in --help; handled above, before any window exists.
    parser.addOption(setAccessCodeOption());
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Adds a simulated analyzer with sample indicators as a serial port."));
    parser.addOption(demoOption);
    const QCommandLineOption traceOption(
        QStringLiteral("trace"),
        QStringLiteral("Appends a protocol trace to FILE: every request and reply in hexadecimal "
                       "with the time, the port's opens, closes and errors (for support)."),
        QStringLiteral("FILE"));
    parser.addOption(traceOption);
    parser.process(app);

    // Start-up checks and messages run unattended under scripts and tests.
    const bool unattended = qEnvironmentVariableIntValue("ANALYZER_UNATTENDED") != 0;
    app.SetUnattended(unattended);

    const QString executableDir = QApplication::applicationDirPath();
    const QString programDir =
        ChooseProgramDir(executableDir, parser.value(programDirOption()),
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

    // Under a test or a script that drives the windows nobody reads during the long pauses.
    SystemClock systemClock;
    ShortPausesClock shortPausesClock;
    Clock& clock = qEnvironmentVariableIntValue("ANALYZER_SHORT_PAUSES") != 0
                       ? static_cast<Clock&>(shortPausesClock)
                       : systemClock;
    const ProgramPaths paths = ProgramPaths::For(QApplication::applicationFilePath(), programDir,
                                                 FindHelpDir(executableDir));
    RemoveLeftoverTemporaries(paths, instance); // of saves killed half way
    std::unique_ptr<DemoAnalyzer> demo; // outlives the window, which closes its port on exit
    ProtocolTrace trace;                // the same: the last close is traced too
    TMain window(clock, paths);
    if (parser.isSet(traceOption)) {
        QString error;
        if (trace.Open(parser.value(traceOption),
                       QStringLiteral("analyzer ") + QApplication::applicationVersion(), &error)) {
            window.session().link.SetTrace(&trace);
        } else {
            const QString text = QStringLiteral("Протокол обмена не будет записан: ") + error;
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
            if (!unattended) {
                QMessageBox::warning(nullptr, ProgramCaption(), text);
            }
        }
    }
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
