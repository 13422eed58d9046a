#include "cli/tool_session.h"

#include "app/startup.h"
#include "cli/command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace analyzer::cli {

void ToolClock::pause(int milliseconds) {
    if (milliseconds <= LongestKeptPauseMs) {
        real_.pause(milliseconds);
    }
}

ToolSession::ToolSession(const CommandLine& line, Folder folder)
    : bar_(stderr, ::isatty(STDERR_FILENO) != 0) {
    QString programDir;
    if (folder == Folder::Program) {
        programDir = ChooseProgramDir(
            QCoreApplication::applicationDirPath(), line.Value(QStringLiteral("program-dir")),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QDir().mkpath(programDir);
    }
    session_ = std::make_unique<Session>(
        op_, clock_,
        ProgramPaths::For(QCoreApplication::applicationFilePath(), programDir, QString()));
    if (folder == Folder::Program) {
        session_->settings = LoadSettingsFile(session_->paths.SettingsPath);
    }
}

ToolSession::~ToolSession() {
    bar_.Clear();
}

} // namespace analyzer::cli
