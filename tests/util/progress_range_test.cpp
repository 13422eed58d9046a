#include "util/progress_range.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

TEST(ProgressRange, PositionsStayInTheRangeAndAStepPastTheEndStopsThere) {
    const struct {
        uint64_t position;
        uint32_t maximum, minimum, expected;
    } clamped[] = {
        {50, 100, 0, 50}, {150, 100, 0, 100},    {0, 100, 10, 10},
        {5, 3, 10, 3},    {UINT64_MAX, 7, 0, 7}, {UINT32_MAX, UINT32_MAX, 0, UINT32_MAX},
    };
    for (const auto& c : clamped) {
        EXPECT_EQ(ClampedProgress(c.position, c.maximum, c.minimum), c.expected)
            << c.position << " in " << c.minimum << ".." << c.maximum;
    }
    const struct {
        uint32_t position, step, maximum, expected;
    } advanced[] = {
        {10, 5, 100, 15},
        {98, 5, 100, 100},
        // A sum past 32 bits would wrap around to a small position.
        {UINT32_MAX - 1, 5, UINT32_MAX, UINT32_MAX},
        {100, UINT32_MAX, 100, 100},
    };
    for (const auto& c : advanced) {
        EXPECT_EQ(AdvancedProgress(c.position, c.step, c.maximum), c.expected)
            << c.position << " + " << c.step;
    }
}

} // namespace
} // namespace analyzer
