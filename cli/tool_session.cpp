#include "cli/tool_session.h"

#include "app/startup.h"
#include "cli/command_line.h"
#include "database/database_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace analyzer::cli {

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
        QString problem;
        session_->settings = LoadSettingsFile(session_->paths.SettingsPath, &problem);
        if (!problem.isEmpty()) {
            PrintError(QStringLiteral("внимание: ") + problem);
        }
    }
}

ToolSession::~ToolSession() {
    session_->link.ClosePort(QStringLiteral("the command is done"));
    bar_.Clear();
}

std::optional<int> ToolSession::PrepareLink(const CommandLine& line) {
    AnalyzerLink& link = session_->link;
    if (line.IsSet(QStringLiteral("port"))) {
        const auto port = ParsePortOption(line.Value(QStringLiteral("port")));
        if (!port) {
            return line.UsageError(QStringLiteral("--port ждет имя порта от COM1 до COM255, "
                                                  "а получил ") +
                                   line.Value(QStringLiteral("port")));
        }
        // The named port stands in for the remembered one, and no other is tried.
        session_->settings.Port = *port;
        link.SearchRememberedPortOnly();
    }
    if (line.IsSet(QStringLiteral("trace"))) {
        QString error;
        if (!trace_.Open(line.Value(QStringLiteral("trace")),
                         QStringLiteral("analyzer-cli ") + QCoreApplication::applicationVersion() +
                             QLatin1Char(' ') + line.Command(),
                         &error)) {
            PrintError(QStringLiteral("протокол обмена не открыт: ") + error);
            return Exit::Failure;
        }
        link.SetTrace(&trace_);
    }
    link.Start();
    return std::nullopt;
}

int ToolSession::LinkFailure() {
    AnalyzerLink& link = session_->link;
    if (link.LinkError() == LinkCode::None) {
        // Shown already by whoever met it (the port search shows some itself).
        return Exit::Failure;
    }
    bar_.Clear();
    link.ShowLinkError();
    return Exit::Failure;
}

bool ReadDatabaseArgument(const QString& path, IndicatorBase& base) {
    if (!QFileInfo::exists(path)) {
        PrintError(QStringLiteral("файл базы данных не найден: ") + path);
        return false;
    }
    const DatabaseReadResult read = ReadDatabaseFile(path, base);
    if (!read.complete) {
        PrintError(QString(read.error).replace(QLatin1Char('\n'), QLatin1Char('$')));
        return false;
    }
    return true;
}

} // namespace analyzer::cli
