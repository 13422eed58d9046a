#pragma once

namespace analyzer {

class AnalyzerLink;
class Operator;
struct AdapterState;

// What the RS485 adapter configuration uses of the program: the link, the person and its own
// state.
struct AdapterContext {
    AnalyzerLink& link;
    Operator& op;
    AdapterState& state;
};

} // namespace analyzer
