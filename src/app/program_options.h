#pragma once

#include "util/command_options.h"

namespace analyzer {

// The names of the program's own options.
namespace ProgramOption {
inline const QString ProgramDir = QStringLiteral("program-dir");
inline const QString SetAccessCode = QStringLiteral("set-access-code");
inline const QString Demo = QStringLiteral("demo");
inline const QString Trace = QStringLiteral("trace");
inline const QString HelpIndexPath = QStringLiteral("help-index-path");
} // namespace ProgramOption

// The program's command line. It is read before any window exists, so that the help, the version
// and a wrong option are told on a PC without a display too.
CommandOptions ProgramCommandLine();

// What "analyzer --help" prints.
HelpPage ProgramHelp(const CommandOptions& options);

} // namespace analyzer
