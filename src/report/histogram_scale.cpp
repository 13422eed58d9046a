#include "report/histogram_scale.h"

#include "analysis/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace analyzer {

namespace {

// The chart's ordinate range is the lead series' largest value widened by a tenth, and that range
// fills the plot's height.
constexpr double ChartWidening = 1.1;

} // namespace

HistogramScale FitHistogramScale(int tallest, int plotHeight) {
    const double height = std::max(plotHeight, 1);
    const double bar = std::max(tallest, 1);
    const double usable = std::max(height - HistogramZeroLift, 1.0);
    HistogramScale s;
    // The scale as the chart computes it from the lead value, to the last bit: its grid step
    // must be the one found here.
    auto take = [&](double pixelsPerUnit) {
        s.leadValue = height / pixelsPerUnit / ChartWidening;
        s.pixelsPerUnit = height / (s.leadValue * ChartWidening);
    };
    take(std::max(usable - HistogramCountRoom, 1.0) / bar);
    // A smaller scale only widens the grid step, so the top line's value settles within a few
    // rounds; each round lowers the scale, so the loop ends.
    for (int round = 0; round < 64; ++round) {
        s.tickStep = ChartTickStep(1.0, s.pixelsPerUnit);
        s.topTick = std::ceil(bar / s.tickStep) * s.tickStep;
        // One pixel spare for the chart's rounding of each value to whole pixels.
        const double fitting = std::max(usable - HistogramTickRoom - 1, 1.0) / s.topTick;
        if (s.pixelsPerUnit <= fitting * (1 + 1e-12)) {
            break;
        }
        take(fitting);
    }
    return s;
}

} // namespace analyzer
