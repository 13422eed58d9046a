#pragma once

#include <algorithm>
#include <cstdint>

namespace analyzer {

// The numbers of a progress display, kept alike by the window's bar, the terminal's line and
// every operator: a position never leaves its range, and a step past the end stops there rather
// than wrapping around to the start. A lower maximum brings the position down to it.

// The position brought into minimum .. maximum; the maximum wins where the two cross.
constexpr uint32_t ClampedProgress(uint64_t position, uint32_t maximum, uint32_t minimum = 0) {
    return static_cast<uint32_t>(
        std::min<uint64_t>(std::max<uint64_t>(position, minimum), maximum));
}

// The position moved on by step, stopping at the maximum.
constexpr uint32_t AdvancedProgress(uint32_t position, uint32_t step, uint32_t maximum) {
    return ClampedProgress(uint64_t{position} + step, maximum);
}

} // namespace analyzer
