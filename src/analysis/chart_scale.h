#pragma once

#include "analysis/indicator_graph.h"

#include <QString>

#include <cstdint>
#include <span>

namespace analyzer {

// Sizes of the chart's four off-screen images for a control of width x height pixels.
struct ChartLayout {
    int plotWidth = 0, plotHeight = 0;   // drawn at (MargLeft, MargTop)
    int titleWidth = 0, titleHeight = 0; // drawn at (b, b)
    int leftWidth = 0, leftHeight = 0;   // drawn at (b, MargTop)
    int botWidth = 0, botHeight = 0;     // drawn at (b, MargTop + plotHeight)
    int PlotCentreX = 0, PlotCentreY = 0;
};

struct ChartMargins {
    int MargLeft = 50, MargRight = 0, MargTop = 30, MargBot = 50;
    int BorderWidth = 2;
};

// vertBarWidth and horzBarHeight are 0 for a bar that is hidden. Sizes never go below 1 so that
// a tiny control still has images to draw into.
ChartLayout LayoutChart(int width, int height, const ChartMargins& m, int vertBarWidth,
                        int horzBarHeight);

// Abscissa range in points: CountManual in manual mode, else LastIndex; 0 becomes 1.
int ChartXRange(bool manualMode, uint16_t countManual, uint16_t lastIndex);

struct OrdinateRange {
    double YMax = 1.1;
    double YMin = 0.0;
    double span() const { return YMax - YMin == 0.0 ? 1.0 : YMax - YMin; }
};
// The range over points 0..xRange-1 (0 always included), widened by a tenth.
OrdinateRange ChartYRange(std::span<const double> yValues, int xRange);

// Where point indexes and values fall on the plot, and back: the scales and scroll offsets of
// the chart's last layout.
struct ChartScale {
    double PixelsPerPointX = 0.0;
    double PixelsPerUnitY = 0.0;
    int32_t PixelOffsetX = 0, PixelOffsetY = 0;
    int PlotCentreX = 0, PlotCentreY = 0;
    int PlotHeight = 1;

    // x = round(index × PixelsPerPointX) − PixelOffsetX + PlotCentreX;
    // y = plot height − (round(value × PixelsPerUnitY) − PixelOffsetY + PlotCentreY).
    double XPixel(double index) const;
    double YPixel(double value) const;
    // The same as whole pixels, kept within ±PixelLimit: far enough outside any plot to be
    // clipped, near enough for the rasteriser's fixed-point arithmetic.
    static constexpr int PixelLimit = 1000000;
    int PointX(int index) const;
    int ValueY(double value) const;
    // The inverse of XPixel and YPixel for the read-out, 0 while the scale is 0.
    double ValueAtX(int x) const;
    double ValueAtY(int y) const;

    // Abscissas never fall as the index grows, so the points of one pixel column are a run of
    // indexes: the last of the run that starts at `from` (at most `last`), found from the scale
    // rather than point by point. Needs PixelsPerPointX > 0.
    int LastInColumn(int from, int last) const;
    // The last point left of x = −margin (or 0): a line from it enters the plot. Needs
    // PixelsPerPointX > 0.
    int FirstToDraw(int last, int margin) const;
};

// The value-axis grid step: the first of d, 2d, 5d (d = resolution, then 10 d, ...) that is at
// least 60 pixels high.
double ChartTickStep(double resolution, double pixelsPerUnit);
// Every how many points the bottom axis writes a label, from the pixels per point.
int ChartLabelStep(double pixelsPerPoint);

struct ScrollRange {
    int minimum = 0, maximum = 0, position = 0;
};
ScrollRange VerticalScrollRange(double yMin, int plotHeight, int plotCentreY, int vertScale);
ScrollRange HorizontalScrollRange(int plotWidth, int plotCentreX, int horzScale);

// Label text of the bottom axis for a value already multiplied by XLabelFactor.
QString BottomLabelText(TModeAxis mode, double value, const QString& pointLabel);
// Label text of the value axis.
QString LeftLabelText(double value);

// The coordinate read-out under the mouse, "[120]:[ 4.750]".
QString ReadoutText(TModeAxis mode, double xValue, double xLabelFactor, const QString& pointLabel,
                    double valueAtX, double valueAtY);

} // namespace analyzer
