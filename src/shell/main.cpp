#include "app/access_codes.h"
#include "app/program_options.h"
#include "app/startup.h"
#include "shell/analyzer_application.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "shell/program_icon.h"
#include "util/clock.h"
#include "util/program_version.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

using namespace analyzer;

namespace {

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Setting an access code is a terminal job: no window, no display needed.
int SetAccessCode(int argc, char** argv, const CommandOptions& options) {
    QCoreApplication app(argc, argv);
    NameTheApplication();
    const QString programDir =
        ChooseProgramDir(QCoreApplication::applicationDirPath(),
                         options.Value(ProgramOption::ProgramDir), UserDataDir());
    QDir().mkpath(programDir);
    const ProgramPaths paths =
        ProgramPaths::For(QCoreApplication::applicationFilePath(), programDir, QString());
    return SetAccessCodeFromTerminal(AccessCodeStore(paths.AccessCodesPath),
                                     options.Value(ProgramOption::SetAccessCode));
}

// The help index the window would read, found the same way; creates no folder.
int PrintHelpIndexPath(int argc, char** argv, const CommandOptions& options) {
    QCoreApplication app(argc, argv);
    NameTheApplication();
    const QString executableDir = QCoreApplication::applicationDirPath();
    const ProgramPaths paths = ProgramPaths::For(
        QCoreApplication::applicationFilePath(),
        ChooseProgramDir(executableDir, options.Value(ProgramOption::ProgramDir), UserDataDir()),
        FindHelpDir(executableDir));
    Print(stdout, paths.HelpPath + QLatin1Char('\n'));
    if (!QFileInfo(paths.HelpPath).isFile()) {
        Print(stderr, QStringLiteral("Файл справки не найден!\n"));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is typed: a crash leaves no core file with an access code in it.
    DisableCoreDumps();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    CommandOptions options = ProgramCommandLine();
    switch (options.Parse(arguments)) {
    case CommandOptions::Outcome::Help:
        Print(stdout, ProgramHelp(options).Text());
        return 0;
    case CommandOptions::Outcome::Version:
        Print(stdout, QStringLiteral("analyzer ") + ProgramVersion() + QLatin1Char('\n'));
        return 0;
    case CommandOptions::Outcome::Error:
        Print(stderr, QStringLiteral("analyzer: ") + options.Error() +
                          QStringLiteral("\nСправка: analyzer --help\n"));
        return 2;
    case CommandOptions::Outcome::Go:
        break;
    }
    if (options.IsSet(ProgramOption::SetAccessCode)) {
        return SetAccessCode(argc, argv, options);
    }
    if (options.IsSet(ProgramOption::HelpIndexPath)) {
        return PrintHelpIndexPath(argc, argv, options);
    }

    AnalyzerApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon()); // before any window, so that every one has it
    // The menu entry analyzer.desktop: desktops show its name and icon for the windows.
    QApplication::setDesktopFileName(QStringLiteral("analyzer"));

    // Start-up checks and messages run unattended under scripts and tests.
    const bool unattended = qEnvironmentVariableIntValue("ANALYZER_UNATTENDED") != 0;
    app.SetUnattended(unattended);

    const QString executableDir = QApplication::applicationDirPath();
    const bool demoMode = options.IsSet(ProgramOption::Demo);
    // The demo keeps its database, settings and port map apart from a real analyzer's.
    const QString programDir =
        demoMode ? ChooseDemoProgramDir(options.Value(ProgramOption::ProgramDir), UserDataDir())
                 : ChooseProgramDir(executableDir, options.Value(ProgramOption::ProgramDir),
                                    UserDataDir());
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
    TMain window(clock, paths);
    if (options.IsSet(ProgramOption::Trace)) {
        QString error;
        if (!window.StartTrace(options.Value(ProgramOption::Trace), &error)) {
            const QString text = QStringLiteral("Журнал обмена не будет записан: ") + error;
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
            if (!unattended) {
                QMessageBox::warning(nullptr, ProgramCaption(), text);
            }
        }
    }
    if (demoMode) {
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
