#pragma once

#include "util/command_options.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace analyzer::cli {

// What the tool tells the shell when it ends.
namespace Exit {
constexpr int Done = 0;
constexpr int Failure = 1; // the analyzer, the port or a file failed; the reason was printed
constexpr int Usage = 2;   // the command line was wrong; the reason was printed
} // namespace Exit

// The options of one command: parsing (the suite's CommandOptions), the usage errors and the help
// text.
class CommandLine {
public:
    // synopsis: what follows "analyzer-cli" in the usage line, e.g. "download --db FILE [...]".
    CommandLine(QString command, QString synopsis, QString description);

    void Add(OptionDeclaration option);
    // --program-dir DIR: where the program keeps its files (Analyzer.ports, Analyzer.ini).
    void AddProgramDirOption();
    // --port COMn, --program-dir DIR and --trace FILE: the commands that talk to the analyzer.
    void AddLinkOptions();

    // Parses the arguments after the command's name. An exit code when the command ends here
    // (Exit::Done after the help, Exit::Usage after an error, both printed); nothing to go on.
    std::optional<int> Parse(const QStringList& arguments);

    bool IsSet(const QString& name) const;
    QString Value(const QString& name) const;
    QStringList Values(const QString& name) const;
    // The value of a required option, or a usage error printed.
    std::optional<QString> Required(const QString& name);
    // A required output file that must not be the input file named by another option; a usage
    // error printed otherwise.
    std::optional<QString> RequiredOutput(const QString& name, const QString& inputName);

    QString HelpText() const;
    const QString& Command() const { return command_; }
    // "analyzer-cli <command>: text" and where the help is, on standard error; Exit::Usage.
    int UsageError(const QString& text) const;

private:
    QString command_;
    QString synopsis_;
    QString description_;
    CommandOptions options_;
};

// The options several commands share, which a command takes after its own.
enum class SharedOptions {
    None,
    ProgramDir, // --program-dir
    Link,       // --port, --program-dir and --trace: the commands that talk to the analyzer
};

// An option a command cannot do without; an output file names the input option whose file it
// must not be.
struct RequiredOption {
    QString name;
    QString notSameFileAs = {};
};

// What a command declares before it runs: its name and the synopsis of its usage line, its
// help text, its own options in the help's order, the shared ones, and the options it needs.
struct CommandDeclaration {
    QString name;
    QString synopsis;
    QString description;
    std::vector<OptionDeclaration> options;
    SharedOptions shared = SharedOptions::None;
    std::vector<RequiredOption> required; // checked in this order
};

// Every command's preamble: its command line as declared, the arguments parsed and the
// required options checked; then the command itself. Where the arguments end the command (the
// help asked for, a usage error), their exit code, with what they asked printed.
int RunCommand(const CommandDeclaration& declared, const QStringList& arguments,
               const std::function<int(const CommandLine& line)>& command);

// The port a --port value names: 1..255 for "COM1".."COM255", nothing for anything else.
std::optional<int> ParsePortOption(const QString& text);

// Whether a file can be written into the folder of path: told before the analyzer is read for
// seconds, with the reason printed when it cannot.
bool FolderTakesFile(const QString& path);

// "analyzer-cli: text" on standard error (or another stream); a "$" in the text ends a line, as
// in the program's messages.
void PrintError(const QString& text, FILE* stream = stderr);
// A line on standard output.
void PrintLine(const QString& text);

} // namespace analyzer::cli
