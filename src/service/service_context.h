#pragma once

class QString;

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;
struct ProgramSettings;
struct ServiceState;

// What the analyzer service functions use of the program: the link, the person, the clock, the
// settings (the next serial number of the factory set-up), the access codes file and their own
// state.
struct ServiceContext {
    AnalyzerLink& link;
    Operator& op;
    Clock& clock;
    ProgramSettings& settings;
    const QString& accessCodesPath;
    ServiceState& state;
};

} // namespace analyzer
