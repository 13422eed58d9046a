#pragma once

class QString;

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;

// What indicator programming uses of the program: the link, the person, the clock of its
// pauses and the file of the access codes. It keeps no state between operations.
struct ProgrammingContext {
    AnalyzerLink& link;
    Operator& op;
    Clock& clock;
    const QString& accessCodesPath;
};

} // namespace analyzer
