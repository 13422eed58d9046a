#include "analysis/chart_scale.h"

#include "analysis/number_text.h"

#include <algorithm>
#include <cmath>

namespace analyzer {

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
    l.botWidth = std::max(1, width - m.MargRight - 2 * b);
    l.botHeight = std::max(1, m.MargBot);
    l.PlotCentreX = l.plotWidth / 2;
    l.PlotCentreY = l.plotHeight / 2;
    return l;
}

int ChartXRange(bool manualMode, uint16_t countManual, uint16_t lastIndex) {
    const int range = manualMode ? countManual : lastIndex;
    return range == 0 ? 1 : range;
}

OrdinateRange ChartYRange(std::span<const double> yValues, int xRange) {
    double top = 0.0;
    double bottom = 0.0;
    const size_t count = std::min(yValues.size(), static_cast<size_t>(std::max(xRange, 0)));
    for (size_t i = 0; i < count; ++i) {
        const double v = yValues[i];
        if (std::isfinite(v)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    }
    if (top == 0.0) {
        top = 1.0;
    }
    return {top * 1.1, bottom * 1.1};
}

double ChartTickStep(double resolution, double pixelsPerUnit) {
    if (!(resolution > 0.0) || !(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit)) {
        return resolution > 0.0 ? resolution : 1.0;
    }
    double d = resolution;
    // Enough decades for any double; a step can never need more.
    for (int decade = 0; decade < 700; ++decade, d *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (d * factor * pixelsPerUnit >= 60.0) {
                return d * factor;
            }
        }
    }
    return d;
}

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
        r.minimum = plotCentreY - hs;
        r.maximum = hs - plotCentreY;
        r.position = 0;
    }
    if (r.minimum >= r.maximum) {
        r.maximum = r.minimum + 100;
    }
    return r;
}

ScrollRange HorizontalScrollRange(int plotWidth, int plotCentreX, int horzScale) {
    const int ws = static_cast<int>(RoundToInt(plotWidth * 2.0 * horzScale) / 2);
    ScrollRange r;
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
        const int64_t s = TruncToInt(value);
        return QString::number(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60) +
               QLatin1Char(':') + TwoDigits(s % 60);
    }
    }
    return {};
}

QString LeftLabelText(double value) {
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
        x = FixedText(xValue * xLabelFactor, 6, 3);
        break;
    case TModeAxis::maLabel:
        x = pointLabel;
        break;
    case TModeAxis::maClock: {
        const int64_t s = TruncToInt(valueAtX);
        x = QString::number(s / 3600) + QLatin1Char(':') + TwoDigits(s / 60 % 60);
        break;
    }
    }
    return QLatin1Char('[') + x + QStringLiteral("]:[") + FixedText(valueAtY, 6, 3) +
           QLatin1Char(']');
}

} // namespace analyzer
