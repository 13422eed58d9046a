/*
 * Checks the arithmetic behind the charts without drawing anything: tick and label steps, value
 * ranges, pixel columns, image sizes, scroll ranges and texts. Expected values are mostly worked
 * out by hand, while the pixel column test compares the quick lookups with a plain walk over the
 * points. Many cases sit on a limit or use zero, because the results must stay usable for empty
 * data, tiny windows and extreme scales.
 */
#include "analysis/chart_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace analyzer {
namespace {

// Candidates are the resolution times 1, 2, 5, 10, 20 and so on. With 0.01 at 3000 pixels per
// unit, 0.01 spans 30 pixels and 0.02 spans 60, so 0.02 is taken.
TEST(ChartScale, TickStepIsTheFirstOfOneTwoFiveReachingSixtyPixels) {
    const struct {
        double resolution, pixelsPerUnit, step;
    } cases[] = {
        {0.01, 1000, 0.1}, // 10, 20, 50 pixels are too small
        {0.01, 600, 0.1},  // exactly 60 pixels
        {0.01, 3000, 0.02}, {1.0, 50, 2.0}, {1.0, 7, 10.0}, {0.1, 100, 1.0}, {1.0, 0.001, 100000.0},
    };
    for (const auto& c : cases) {
        // The tolerance scales with the step, as the steps run from 0.02 to 100000 and decimal
        // fractions are not exact in binary.
        EXPECT_NEAR(ChartTickStep(c.resolution, c.pixelsPerUnit), c.step, c.step * 1e-9)
            << c.resolution << " " << c.pixelsPerUnit;
    }
}

// This is not the 60 pixel rule of the ticks: 21 pixels per point gives step 2, just 42 pixels
// apart. Limits belong to the larger step, so 20 already gives 5. A scale of 0 still gives 1000.
TEST(ChartScale, LabelStepFromPixelsPerPoint) {
    const struct {
        double p;
        int step;
    } cases[] = {{60, 1},    {50, 2},     {21, 2},     {20, 5},    {10.5, 5},
                 {10, 10},   {6, 10},     {5, 20},     {3, 20},    {2, 50},
                 {1.5, 50},  {1, 100},    {0.6, 100},  {0.5, 200}, {0.3, 200},
                 {0.2, 500}, {0.15, 500}, {0.1, 1000}, {0, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChartLabelStep(c.p), c.step) << c.p;
    }
}

TEST(ChartScale, Ranges) {
    // The flag chooses between the two counts, and a chosen count of 0 becomes 1.
    EXPECT_EQ(ChartXRange(false, 100, 0), 1);
    EXPECT_EQ(ChartXRange(false, 100, 37), 37);
    EXPECT_EQ(ChartXRange(true, 100, 37), 100);
    EXPECT_EQ(ChartXRange(true, 0, 37), 1);

    // Zero is always inside the range, and both ends are widened by a tenth: 3 gives 3.3 and -1
    // gives -1.1. With nothing above 0 the top is 1.1, so the span cannot collapse to 0.
    const struct {
        const char* name;
        std::vector<double> y;
        int xRange;
        double yMax, yMin, span;
    } cases[] = {
        {"all zero", {0, 0, 0}, 3, 1.1, 0.0, 1.1},
        {"all negative", {-2, -5, -1}, 3, 1.1, -5.5, 6.6},
        {"mixed", {3, -1, 2}, 3, 3.3, -1.1, 4.4},
        // The last point (index xRange) is drawn but is no part of the range.
        {"last point left out", {1, 2, 50}, 2, 2.2, 0.0, 2.2},
        {"values that are not finite left out",
         {std::nan(""), 4, HUGE_VAL, -HUGE_VAL, -3, 1, std::nan("")},
         7,
         4.4,
         -3.3,
         7.7},
    };
    for (const auto& c : cases) {
        const OrdinateRange r = ChartYRange(c.y, c.xRange);
        EXPECT_DOUBLE_EQ(r.YMax, c.yMax) << c.name;
        EXPECT_DOUBLE_EQ(r.YMin, c.yMin) << c.name;
        EXPECT_DOUBLE_EQ(r.span(), c.span) << c.name;
    }
}

TEST(ChartScale, PixelColumnsOfThePoints) {
    const struct {
        double pixelsPerPoint;
        int32_t offset;
    } scales[] = {{0.0137, 450}, {0.3, 450}, {1.0, 1200}, {7.5, 5000}, {0.61, -300}};
    const int last = 3000;
    const int margin = 10;
    // The scales run from 0.0137, where about 73 points share a pixel column, to 7.5, where each
    // point has its own.
    for (const auto& c : scales) {
        ChartScale s;
        s.PixelsPerPointX = c.pixelsPerPoint;
        s.PixelOffsetX = c.offset;
        s.PlotCentreX = 450;
        // The last point left of the margin, or 0.
        int first = 0;
        for (int i = 0; i <= last; ++i) {
            if (s.PointX(i) < -margin) {
                first = i;
            }
        }
        EXPECT_EQ(s.FirstToDraw(last, margin), first) << c.pixelsPerPoint;
        // Steps of 7 also start in the middle of a column, not just at its first point.
        for (int from = 0; from <= last; from += 7) {
            int j = from;
            while (j < last && s.PointX(j + 1) == s.PointX(from)) {
                ++j;
            }
            // Stops at the first mismatch, which would otherwise repeat for hundreds of starting
            // points.
            ASSERT_EQ(s.LastInColumn(from, last), j) << c.pixelsPerPoint << " " << from;
        }
    }
}

TEST(ChartScale, LayoutOfTheFourImages) {
    // The margins are left 50, right 0, top 30 and bottom 40, with a gap of 4 and two scroll bars
    // of 17. The plot width is 1000 - 50 - 0 - 4 - 17 = 929; the bottom image loses two gaps but
    // no scroll bar, giving 992.
    const ChartLayout l = LayoutChart(1000, 600, {50, 0, 30, 40, 4}, 17, 17);
    EXPECT_EQ(l.plotWidth, 1000 - 50 - 0 - 4 - 17);
    EXPECT_EQ(l.plotHeight, 600 - 30 - 40 - 4 - 17);
    EXPECT_EQ(l.titleWidth, 1000 - 8 - 17);
    EXPECT_EQ(l.titleHeight, 26);
    EXPECT_EQ(l.leftWidth, 46);
    EXPECT_EQ(l.leftHeight, l.plotHeight);
    EXPECT_EQ(l.botWidth, 992);
    EXPECT_EQ(l.botHeight, 40);
    EXPECT_EQ(l.PlotCentreX, l.plotWidth / 2);
    EXPECT_EQ(l.PlotCentreY, l.plotHeight / 2);
    // The margins exceed the window here (10 - 54 is negative), so both plot sizes are held at 1.
    const ChartLayout tiny = LayoutChart(10, 10, {50, 0, 30, 40, 4}, 0, 0);
    EXPECT_EQ(tiny.plotWidth, 1);
    EXPECT_EQ(tiny.plotHeight, 1);
}

TEST(ChartScale, ScrollRanges) {
    // Values not below 0: value 0 sits 5 pixels above the lower edge.
    const ScrollRange up = VerticalScrollRange(0.0, 500, 250, 1);
    EXPECT_EQ(up.minimum, -500);
    // Half the height less the 5 pixels, negated: 5 - 250 = -245. The bar starts at this end.
    EXPECT_EQ(up.maximum, -245);
    EXPECT_EQ(up.position, -245);
    // Negative values: value 0 in the middle.
    const ScrollRange mid = VerticalScrollRange(-1.0, 500, 250, 3);
    // The zoomed height is 500 * 3 = 1500; taking off half the window leaves 1250 on either side
    // of 0.
    EXPECT_EQ(mid.minimum, 250 - 1500);
    EXPECT_EQ(mid.maximum, 1500 - 250);
    EXPECT_EQ(mid.position, 0);
    // A degenerate range still gives the bar room.
    const ScrollRange flat = VerticalScrollRange(-1.0, 500, 250, 0);
    // With a factor of 0 the formula would put the maximum below the minimum, so the maximum is
    // set from the minimum instead.
    EXPECT_EQ(flat.maximum, flat.minimum + 100);

    // The bar starts at half the width, and its maximum is the width times the factor: 801 * 4 =
    // 3204.
    const ScrollRange h1 = HorizontalScrollRange(800, 400, 1);
    EXPECT_EQ(h1.minimum, 400);
    EXPECT_EQ(h1.position, 400);
    EXPECT_EQ(h1.maximum, 800);
    const ScrollRange h4 = HorizontalScrollRange(801, 400, 4);
    EXPECT_EQ(h4.maximum, 3204);
}

// Integer and clock labels cut off the fraction: 12.9 gives 12, and 3723.7 seconds give 1:02:03.
// Real labels are rounded and lose trailing zeros, which also hides binary noise such as
// 0.30000000000000004.
TEST(ChartScale, LabelTexts) {
    EXPECT_EQ(BottomLabelText(TModeAxis::maInteger, 12.9, {}), "12");
    EXPECT_EQ(BottomLabelText(TModeAxis::maReal, 1.3698630, {}), "1.37");
    EXPECT_EQ(BottomLabelText(TModeAxis::maReal, 2.0, {}), "2");
    EXPECT_EQ(BottomLabelText(TModeAxis::maLabel, 5, "сн"), "сн");
    EXPECT_EQ(BottomLabelText(TModeAxis::maClock, 3723.7, {}), "1:02:03");
    EXPECT_EQ(LeftLabelText(0.1), "0.1");
    EXPECT_EQ(LeftLabelText(0.30000000000000004), "0.3");
    EXPECT_EQ(LeftLabelText(-2.0), "-2");
    EXPECT_EQ(LeftLabelText(0.05), "0.05");
}

// Real mode multiplies the index by the scale, 500 * 0.0027397 = 1.370, while clock mode takes the
// position as seconds and shows hours and minutes. Values are padded to six characters, so a minus
// sign takes the place of the leading space.
TEST(ChartScale, ReadoutInDayAndYearModes) {
    EXPECT_EQ(ReadoutText(TModeAxis::maInteger, 120, 1.0, {}, 120.2, 4.75), "[120]:[ 4.750]");
    EXPECT_EQ(ReadoutText(TModeAxis::maReal, 500, 0.0027397, {}, 500, 6), "[ 1.370]:[ 6.000]");
    EXPECT_EQ(ReadoutText(TModeAxis::maLabel, 0, 1.0, "янв", 0, -0.5), "[янв]:[-0.500]");
    EXPECT_EQ(ReadoutText(TModeAxis::maClock, 0, 1.0, {}, 3723.9, 1), "[1:02]:[ 1.000]");
}

} // namespace
} // namespace analyzer
