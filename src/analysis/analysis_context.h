#pragma once

class QString;

namespace analyzer {

class Clock;
class Operator;
struct AnalysisState;
struct DatabaseState;
struct ProgramSettings;

// What the corrosion analysis uses of the program: the person, the clock (today's date), the
// settings (the virtual-speed option), the file of the pipe graph, its own state, and the
// indicator table it reads the records from.
struct AnalysisContext {
    Operator& op;
    Clock& clock;
    ProgramSettings& settings;
    const QString& pipeGraphPath;
    AnalysisState& state;
    const DatabaseState& database;
};

} // namespace analyzer
