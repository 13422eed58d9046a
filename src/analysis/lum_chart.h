#pragma once

#include "analysis/chart_scale.h"
#include "analysis/chart_series.h"
#include "analysis/indicator_graph.h"
#include "util/colors.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class QPainter;

namespace analyzer {

// A gradient of up to six colours (Colors 0 or above 6 count as 1).
class TGradient {
public:
    uint8_t Colors = 3;
    // Color1 .. Color6
    std::array<ColorValue, 6> Color{clBlue, clNavy, clBlack, clBlack, clBlack, clBlack};
    bool Horizont = false;

    void Set(std::span<const uint32_t> colors);
    // Fills (0, 0, width, height); one colour fills solid.
    void Paint(QPainter& painter, int width, int height) const;
    int ColorCount() const { return Colors == 0 || Colors > 6 ? 1 : Colors; }
};

class TLumAxis {
public:
    explicit TLumAxis(const QString& title);

    QString Title;
    QBrush Brush{Qt::NoBrush};
    QFont Font;
    QColor FontColor{Qt::yellow};
    QPen Pen{QColor(0x80, 0x80, 0x80), 1, Qt::SolidLine};
    QPen DPen{QColor(0x80, 0x80, 0x80), 1, Qt::DotLine};
    bool MidText = false;
    TGradient Gradient;
    TModeAxis ModeCoordinate = TModeAxis::maInteger;
};

class TLumTitle {
public:
    TLumTitle();

    QString Title = QStringLiteral("График");
    QBrush Brush{Qt::NoBrush};
    QFont Font;
    QColor FontColor{Qt::yellow};
    TGradient Gradient;
};

// The chart without a window: its properties, its series and the drawing of every part onto
// any painter. The control on screen draws the parts into its off-screen images; a printed page
// gets the same picture as vector graphics from PaintOn.
class LumChart {
public:
    LumChart();
    LumChart(const LumChart&) = delete;
    LumChart& operator=(const LumChart&) = delete;
    virtual ~LumChart();

    TLumAxis LeftAxis{QStringLiteral("Координата Y")};
    TLumAxis BotAxis{QStringLiteral("Координата Х")};
    TLumTitle MTitle;
    TGradient Gradient;
    std::array<std::unique_ptr<TSeries>, 6> SeriesList;
    TSeries& Series(int number) { return *SeriesList.at(static_cast<size_t>(number - 1)); }
    const TSeries& Series(int number) const {
        return *SeriesList.at(static_cast<size_t>(number - 1));
    }
    TSeries& Series1() { return Series(1); }
    TSeries& Series2() { return Series(2); }

    int MargLeft = 50, MargRight = 0, MargTop = 30, MargBot = 50;
    QColor BorderColor{Qt::red};
    uint8_t BorderWidth = 2;
    uint8_t LeadSeriesX = 1, LeadSeriesY = 1;
    bool FirstSeries = false;
    bool ScrollX = false, ScrollY = false;
    double ResolutionY = 1.0;
    double ResolutionX = 1.0;  // kept, not used for drawing
    int32_t OffsetX = 0;       // kept, not used for drawing
    uint8_t ManScaleXMax = 50; // kept, not used for drawing
    uint8_t ManScaleYMax = 50; // kept, not used for drawing

    double XLabelFactor = 1.0;
    int32_t HorzScale = 1, VertScale = 1;

    // Read-only state of the last layout.
    int XRange() const { return xRange_; }
    double YMax() const { return yRange_.YMax; }
    double YMin() const { return yRange_.YMin; }
    double PixelsPerPointX() const { return scale_.PixelsPerPointX; }
    double PixelsPerUnitY() const { return scale_.PixelsPerUnitY; }
    int32_t PixelOffsetX() const { return scale_.PixelOffsetX; }
    int32_t PixelOffsetY() const { return scale_.PixelOffsetY; }
    int PlotCentreX() const { return layout_.PlotCentreX; }
    int PlotCentreY() const { return layout_.PlotCentreY; }
    const ChartLayout& Layout() const { return layout_; }
    const ChartScale& Scale() const { return scale_; }

    void SetGradient(int count, std::span<const uint32_t> colors);
    bool LeadSeriesValid() const;

    // The whole chart as a control of this size would show it with its scroll bars at their
    // starting positions, drawn onto the painter from (0, 0) in the painter's own units: lines,
    // fills and texts stay vector graphics on a printer or a PDF. Nothing when the lead series
    // are invalid.
    void PaintOn(QPainter& painter, QSize size);

protected:
    // The parts' sizes for a control of width x height; a bar's size is 0 while it is hidden.
    void ComputeLayout(int width, int height, int vertBarWidth, int horzBarHeight);
    void ComputeRanges();
    // The scroll offsets of bars at their starting positions.
    void HomeScroll();
    ScrollRange VerticalRange() const;
    ScrollRange HorizontalRange() const;
    void SetPixelOffsets(int32_t x, int32_t y) {
        scale_.PixelOffsetX = x;
        scale_.PixelOffsetY = y;
    }

    // Each part drawn from its own origin (0, 0), clipped by its image or by the caller.
    void PaintPlotBackground(QPainter& plot) const;
    void PaintTitleBand(QPainter& band) const;
    void PaintLeftGrid(QPainter& plot) const;
    void PaintLeftBand(QPainter& band) const;
    void PaintBottomGrid(QPainter& plot) const;
    void PaintBottomBand(QPainter& band) const;
    void PaintFrame(QPainter& painter, int width, int height) const;

private:
    void FillDemonstrationCurves();

    ChartLayout layout_;
    int xRange_ = 1;
    OrdinateRange yRange_;
    ChartScale scale_;
};

} // namespace analyzer
