#include "analysis/chart_scale.h"
#include "analysis/lum_chart.h"
#include "report/histogram_scale.h"
#include "report/report_histogram.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace analyzer {
namespace {

// The count over a bar is written in the 16 pixels above its top; a grid line's label stands
// half its height (12 pixels) above the line.
constexpr int CountLabelHeight = 16;
constexpr int HalfTickLabel = 6;

std::vector<HistogramBin> Bins(int tallest) {
    return {{QStringLiteral("a"), tallest / 3},
            {QStringLiteral("b"), tallest},
            {QStringLiteral("c"), 0},
            {QStringLiteral("d"), tallest / 2}};
}

// The real chart as the report draws it, for every tallest bar from none to several thousand:
// the bar and its count inside the plot, a labelled grid line at or above the bar and inside
// the plot too, and the bar still a fair part of the plot's height.
TEST(HistogramScale, TheScaleReachesAboveEveryTallestBar) {
    QImage image(HistogramPixels, QImage::Format_RGB32);
    LumChart chart; // one for all: a chart holds megabytes of points
    double lowestShare = 1.0;
    for (int tallest = 0; tallest <= 5000; ++tallest) {
        SCOPED_TRACE(tallest);
        SetUpHistogramChart(chart, HistogramPixels, Bins(tallest), {});
        {
            QPainter painter(&image);
            chart.PaintOn(painter, HistogramPixels);
        }
        const ChartScale& scale = chart.Scale();
        const int plotHeight = chart.Layout().plotHeight;
        const int zero = scale.ValueY(0);
        ASSERT_EQ(zero, plotHeight - HistogramZeroLift);
        const int barTop = scale.ValueY(tallest);
        ASSERT_GE(barTop - CountLabelHeight, 0) << "the count is cut";

        const double step = ChartTickStep(chart.ResolutionY, chart.PixelsPerUnitY());
        const double topTick = std::ceil(std::max(tallest, 1) / step) * step;
        const int tickY = scale.ValueY(topTick);
        ASSERT_LE(tickY, barTop) << "no labelled line over the bar";
        ASSERT_GE(tickY - HalfTickLabel, 0) << "the top line's label is cut";
        // The chart's own picture agrees: the value at the plot's top edge is above the bar.
        ASSERT_GT(chart.YMax(), tallest);

        if (tallest > 0) {
            lowestShare = std::min(lowestShare, static_cast<double>(zero - barTop) / zero);
        }
    }
    // The grid steps of 1, 2, 5 × 10^k never leave the tallest bar under 40 % of the plot.
    EXPECT_GT(lowestShare, 0.4);
}

// The scale alone, for plots of other heights: the same promises in the chart's arithmetic.
TEST(HistogramScale, FitsPlotsOfAnyHeight) {
    for (int height : {100, 159, 278, 600}) {
        for (int tallest = 0; tallest <= 20000; tallest += tallest < 300 ? 1 : 37) {
            SCOPED_TRACE(testing::Message() << height << " " << tallest);
            const HistogramScale s = FitHistogramScale(tallest, height);
            // What the chart makes of the lead value, as ComputeRanges does.
            const OrdinateRange range = ChartYRange(std::array<double, 1>{s.leadValue}, 1);
            ASSERT_EQ(height / range.span(), s.pixelsPerUnit);
            ASSERT_EQ(ChartTickStep(1.0, s.pixelsPerUnit), s.tickStep);
            const double usable = height - HistogramZeroLift;
            ASSERT_LE(std::max(tallest, 1) * s.pixelsPerUnit, usable - HistogramCountRoom + 0.5);
            ASSERT_GE(s.topTick, tallest);
            ASSERT_LE(s.topTick * s.pixelsPerUnit, usable - HistogramTickRoom + 0.5);
        }
    }
}

} // namespace
} // namespace analyzer
