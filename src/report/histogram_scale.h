#pragma once

namespace analyzer {

// The value scale of a distribution chart (zero at the foot, counts upwards): the plot reaches
// above the tallest bar with room for the count written over it, and a labelled grid line stands
// at or above that bar, so the axis always covers what it measures.
struct HistogramScale {
    double pixelsPerUnit = 1.0; // plot pixels per indicator
    double tickStep = 1.0;      // the chart's grid step at that scale
    double topTick = 1.0;       // the lowest grid line at or above the tallest bar
    // The value to give the chart's ordinate-lead series: the chart widens the range of that
    // series by a tenth and fills the plot's height with it, which gives pixelsPerUnit exactly.
    double leadValue = 1.0;
};

// The chart's zero stands this many pixels above the plot's lower edge.
constexpr int HistogramZeroLift = 5;
// Pixels kept free above a bar for its count.
constexpr int HistogramCountRoom = 18;
// Pixels kept free above the top grid line for the half of its label that stands over it.
constexpr int HistogramTickRoom = 9;

// The scale for a chart whose plot is plotHeight pixels high and whose tallest bar counts
// tallest (0 for none). The grid step follows the chart's own rule (a step of at least 60
// pixels, from a resolution of 1).
HistogramScale FitHistogramScale(int tallest, int plotHeight);

} // namespace analyzer
