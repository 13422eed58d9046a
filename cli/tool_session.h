#pragma once

#include "app/program_paths.h"
#include "cli/progress_bar.h"
#include "cli/terminal_operator.h"
#include "link/protocol_trace.h"
#include "shell/session.h"
#include "util/clock.h"

#include <memory>
#include <optional>

namespace analyzer::cli {

class CommandLine;

// Reads a whole database file into the table; false with the reason printed (a missing file,
// a short one).
bool ReadDatabaseArgument(const QString& path, IndicatorBase& base);

// What a command shares with the program: the program folder (chosen as the program chooses
// it, or --program-dir), its settings (the remembered port, the old exchange protocol) and a
// Session whose operator is the terminal.
class ToolSession {
public:
    // Without a program folder (a command that works on named files alone) nothing is created
    // or read in the user's folders.
    enum class Folder { Program, None };
    explicit ToolSession(const CommandLine& line, Folder folder = Folder::Program);
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // For the commands that talk to the analyzer: --port and --trace taken, the ports listed.
    // An exit code when the command cannot go on (the reason printed).
    std::optional<int> PrepareLink(const CommandLine& line);
    // The failure pending in LinkError, printed with the program's text; Exit::Failure.
    int LinkFailure();

    Session& session() { return *session_; }
    TerminalOperator& op() { return op_; }
    ProgressBar& bar() { return bar_; }
    const ProgramPaths& paths() const { return session_->paths; }

private:
    ProgressBar bar_;
    TerminalOperator op_{bar_};
    // The terminal shows no window to read during the program's long pauses.
    ShortPausesClock clock_;
    ProtocolTrace trace_; // outlives the session, whose port's last close it traces
    std::unique_ptr<Session> session_;
};

} // namespace analyzer::cli
