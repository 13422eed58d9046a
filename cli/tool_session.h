#pragma once

#include "app/program_paths.h"
#include "app/session.h"
#include "cli/progress_bar.h"
#include "cli/terminal_operator.h"
#include "link/protocol_trace.h"
#include "util/clock.h"

#include <memory>
#include <optional>

namespace analyzer::cli {

class CommandLine;

// The tool's clock. The program's long pauses (a second or two after a status text or in the
// port search window) let a person read what the window shows; the terminal shows no window, so
// they are skipped. The short settling waits of the serial line stay.
class ToolClock final : public Clock {
public:
    static constexpr int LongestKeptPauseMs = 100;

    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override;
    QDate localDate() const override { return real_.localDate(); }

private:
    SystemClock real_;
};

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
    ToolClock clock_;
    ProtocolTrace trace_; // outlives the session, whose port's last close it traces
    std::unique_ptr<Session> session_;
};

} // namespace analyzer::cli
