#pragma once

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;
struct DatabaseState;
struct ProgramPaths;
struct ProgramSettings;

// What the indicator database uses of the program: the link (loads and writes), the person, the
// clock of its pauses, the settings (the table's colours), the paths of its files and its own
// state, the table above all.
struct DatabaseContext {
    AnalyzerLink& link;
    Operator& op;
    Clock& clock;
    ProgramSettings& settings;
    const ProgramPaths& paths;
    DatabaseState& state;
};

} // namespace analyzer
