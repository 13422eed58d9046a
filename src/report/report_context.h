#pragma once

class QString;

namespace analyzer {

class Clock;
class Operator;
struct DatabaseState;
struct ProgramSettings;

// What the reports use of the program: the person, the clock (the report's date), the settings
// (the table's colours, the virtual-speed option), the database file's name and the table the
// reports are made of, which they only read.
struct ReportContext {
    Operator& op;
    Clock& clock;
    const ProgramSettings& settings;
    const QString& databasePath;
    const DatabaseState& database;
};

} // namespace analyzer
