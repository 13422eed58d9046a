#include "analysis/chart_scale.h"

#include "util/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace analyzer {

// With the default margins and no scroll bars, a 400 x 300 control gets a plot of 348 x 218, since
// 400 - 50 - 0 - 2 = 348 and 300 - 30 - 50 - 2 = 218.
ChartLayout LayoutChart(int width, int height, const ChartMargins& m, int vertBarWidth,
                        int horzBarHeight) {
    const int b = m.BorderWidth;
    ChartLayout l;
    l.plotWidth = std::max(1, width - m.MargLeft - m.MargRight - b - vertBarWidth);
    l.plotHeight = std::max(1, height - m.MargTop - m.MargBot - b - horzBarHeight);
    l.titleWidth = std::max(1, width - m.MargRight - 2 * b - vertBarWidth);
    l.titleHeight = std::max(1, m.MargTop - b);
    l.leftWidth = std::max(1, m.MargLeft - b);
    l.leftHeight = l.plotHeight;
    // Unlike the title, the bottom strip does not give up the vertical bar's width.
    l.botWidth = std::max(1, width - m.MargRight - 2 * b);
    l.botHeight = std::max(1, m.MargBot);
    l.PlotCentreX = l.plotWidth / 2;
    l.PlotCentreY = l.plotHeight / 2;
    return l;
}

double ChartScale::XPixel(double index) const {
    // The product is rounded before the whole-pixel offsets are applied, so scrolling shifts all
    // points equally and never changes their spacing.
    return RoundHalfEven(index * PixelsPerPointX) - PixelOffsetX + PlotCentreX;
}

double ChartScale::YPixel(double value) const {
    // Rows grow downwards, hence the subtraction. With PlotHeight 200, PlotCentreY 100, no offset
    // and 10 pixels per unit, value 5 falls on row 200 - (50 + 100) = 50.
    return PlotHeight - (RoundHalfEven(value * PixelsPerUnitY) - PixelOffsetY + PlotCentreY);
}

namespace {

int ClampPixel(double v) {
    // std::clamp would let a NaN through, and converting it to int is undefined; infinities are
    // caught by the clamp.
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double limit = ChartScale::PixelLimit;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

} // namespace

int ChartScale::PointX(int index) const {
    return ClampPixel(XPixel(index));
}

int ChartScale::ValueY(double value) const {
    return ClampPixel(YPixel(value));
}

double ChartScale::ValueAtX(int x) const {
    if (PixelsPerPointX == 0.0) {
        return 0.0;
    }
    return (x + PixelOffsetX - PlotCentreX) / PixelsPerPointX;
}

double ChartScale::ValueAtY(int y) const {
    if (PixelsPerUnitY == 0.0) {
        return 0.0;
    }
    return (PlotHeight + PixelOffsetY - y - PlotCentreY) / PixelsPerUnitY;
}

// With 0.15 pixels per point, no shift and from = 0, the estimate is floor(0.5 / 0.15) = 3. Point
// 3 rounds to column 0 and point 4 to column 1, so 3 is returned.
int ChartScale::LastInColumn(int from, int last) const {
    const int x = PointX(from);
    const double shift = static_cast<double>(PlotCentreX) - PixelOffsetX;
    // The index whose product rounds up to the next column, less one; rounding may put the
    // estimate a point off either way.
    const double estimate = std::floor((x - shift + 0.5) / PixelsPerPointX);
    // Clamping while still a double keeps the cast in range when a tiny scale makes the quotient
    // huge. It needs from <= last.
    int j = static_cast<int>(std::clamp(estimate, static_cast<double>(from), double(last)));
    while (j > from && PointX(j) > x) {
        --j;
    }
    // Points held at PixelLimit share one column too, so this loop runs on through them.
    while (j < last && PointX(j + 1) == x) {
        ++j;
    }
    return j;
}

// With 2 pixels per point, a shift of -50 and margin 10, the estimate is 40 / 2 - 1 = 19. Point 19
// lies at -12 and point 20 at -10, which is not left of the margin, so 19 is returned.
int ChartScale::FirstToDraw(int last, int margin) const {
    const double shift = static_cast<double>(PlotCentreX) - PixelOffsetX;
    const double estimate = std::floor((-margin - shift) / PixelsPerPointX) - 1;
    int first = static_cast<int>(std::clamp(estimate, 0.0, static_cast<double>(last)));
    while (first > 0 && PointX(first) >= -margin) {
        --first;
    }
    while (first < last && PointX(first + 1) < -margin) {
        ++first;
    }
    return first;
}

int ChartXRange(bool manualMode, uint16_t countManual, uint16_t lastIndex) {
    const int range = manualMode ? countManual : lastIndex;
    return range == 0 ? 1 : range;
}

OrdinateRange ChartYRange(std::span<const double> yValues, int xRange) {
    // 0 always belongs to the range, so a value that is not finite may count as 0. This runs
    // over every point on each redraw: four running pairs, so that no step waits for the one
    // before, and no branch on the data.
    const size_t count = std::min(yValues.size(), static_cast<size_t>(std::max(xRange, 0)));
    std::array<double, 4> top{}, bottom{};
    auto take = [&](size_t lane, double v) {
        // A comparison with NaN is false, so NaN as well as both infinities become 0 here.
        const double finite = std::abs(v) <= std::numeric_limits<double>::max() ? v : 0.0;
        top[lane] = std::max(top[lane], finite);
        bottom[lane] = std::min(bottom[lane], finite);
    };
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            take(lane, yValues[i + lane]);
        }
    }
    for (; i < count; ++i) {
        take(0, yValues[i]);
    }
    double high = std::max({top[0], top[1], top[2], top[3]});
    const double low = std::min({bottom[0], bottom[1], bottom[2], bottom[3]});
    // Without a positive value the top would be 0; 1 stands in for it. Values from -4 to -1 thus
    // give a range of 1.1 down to -4.4, and no points give 1.1 down to 0.
    if (high == 0.0) {
        high = 1.0;
    }
    return {high * 1.1, low * 1.1};
}

double ChartTickStep(double resolution, double pixelsPerUnit) {
    // The negated comparisons reject NaN along with zero and negative numbers.
    if (!(resolution > 0.0) || !(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit)) {
        return resolution > 0.0 ? resolution : 1.0;
    }
    double d = resolution;
    // Enough decades for any double; a step can never need more.
    for (int decade = 0; decade < 700; ++decade, d *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            // For resolution 0.1 and 50 pixels per unit the steps 0.1, 0.2, 0.5 and 1 reach at
            // most 50 pixels; 2 gives 100 and is returned.
            if (d * factor * pixelsPerUnit >= 60.0) {
                return d * factor;
            }
        }
    }
    return d;
}

// Each threshold times its step is at least 40, so labels stand more than 40 pixels apart down to
// 0.1 pixels per point; below that the step stays 1000. At 12 pixels per point every fifth point
// is labelled, 60 pixels apart.
int ChartLabelStep(double p) {
    if (p > 50) {
        return 1;
    }
    if (p > 20) {
        return 2;
    }
    if (p > 10) {
        return 5;
    }
    if (p > 5) {
        return 10;
    }
    if (p > 2) {
        return 20;
    }
    if (p > 1) {
        return 50;
    }
    if (p > 0.5) {
        return 100;
    }
    if (p > 0.2) {
        return 200;
    }
    if (p > 0.1) {
        return 500;
    }
    return 1000;
}

ScrollRange VerticalScrollRange(double yMin, int plotHeight, int plotCentreY, int vertScale) {
    const int hs = static_cast<int>(RoundToInt(plotHeight * 2.0 * vertScale) / 2);
    ScrollRange r;
    if (yMin >= 0) {
        // Value 0 sits 5 pixels above the plot's lower edge.
        r.minimum = -hs;
        r.maximum = 5 - plotCentreY;
        r.position = r.maximum;
    } else {
        // The range is symmetric because values lie on both sides of 0: height 200, centre 100 and
        // scale 3 give -500 to 500.
        r.minimum = plotCentreY - hs;
        r.maximum = hs - plotCentreY;
        r.position = 0;
    }
    // A scale of 0 makes hs 0 and can turn the limits round; the maximum is then moved so that the
    // range is never empty.
    if (r.minimum >= r.maximum) {
        r.maximum = r.minimum + 100;
    }
    return r;
}

ScrollRange HorizontalScrollRange(int plotWidth, int plotCentreX, int horzScale) {
    const int ws = static_cast<int>(RoundToInt(plotWidth * 2.0 * horzScale) / 2);
    ScrollRange r;
    // An offset equal to plotCentreX puts point 0 at column 0, so the range starts there.
    r.minimum = plotCentreX;
    r.position = plotCentreX;
    r.maximum = ws > r.minimum ? ws : r.minimum + 100;
    return r;
}

namespace {

int64_t TruncToInt(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // The bounds lie just inside the range of int64_t, beyond which the cast would be undefined.
    return static_cast<int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
}

QString TwoDigits(int64_t v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString BottomLabelText(TModeAxis mode, double value, const QString& pointLabel) {
    switch (mode) {
    case TModeAxis::maInteger:
        return QString::number(TruncToInt(value));
    case TModeAxis::maReal:
        return TrimmedLabelText(value);
    case TModeAxis::maLabel:
        return pointLabel;
    case TModeAxis::maClock: {
        // Fractions of a second are dropped and hours do not wrap at 24: 3725.9 becomes 1:02:05.
        const int64_t s = TruncToInt(value);
        return QString::number(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60) +
               QLatin1Char(':') + TwoDigits(s % 60);
    }
    }
    return {};
}

QString LeftLabelText(double value) {
    // Rounding to thousandths hides floating-point residue, so 2.9999999 is written as 3; other
    // values go on unrounded.
    const double rounded = RoundHalfEven(value * 1000.0) / 1000.0;
    if (rounded == std::trunc(rounded)) {
        return QString::number(RoundToInt(rounded));
    }
    return TrimmedLabelText(value);
}

QString ReadoutText(TModeAxis mode, double xValue, double xLabelFactor, const QString& pointLabel,
                    double valueAtX, double valueAtY) {
    QString x;
    switch (mode) {
    case TModeAxis::maInteger:
        x = QString::number(RoundToInt(xValue));
        break;
    case TModeAxis::maReal:
        // The factor is applied here, whereas BottomLabelText expects it already in its value.
        x = FixedText(xValue * xLabelFactor, 6, 3);
        break;
    case TModeAxis::maLabel:
        x = pointLabel;
        break;
    case TModeAxis::maClock: {
        // Clock mode reads valueAtX, not xValue, and leaves out the seconds: 3725 becomes 1:02.
        const int64_t s = TruncToInt(valueAtX);
        x = QString::number(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60);
        break;
    }
    }
    return QLatin1Char('[') + x + QStringLiteral("]:[") + FixedText(valueAtY, 6, 3) +
           QLatin1Char(']');
}

} // namespace analyzer
