#pragma once

#include <cstdint>
#include <functional>

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;
struct MemoryState;

// What the memory windows use of the program. The memory model sits below the
// indicator database, so the indicator selected in the main table reaches it as a number.
struct MemoryContext {
    AnalyzerLink& link;
    Operator& op;
    Clock& clock;
    MemoryState& state;
    // The identification number of the indicator selected in the main table (0 for none).
    std::function<uint32_t()> selectedIdNumber;
};

} // namespace analyzer
