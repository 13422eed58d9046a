#pragma once

#include "analysis/chart_scale.h"
#include "analysis/chart_series.h"
#include "analysis/indicator_graph.h"
#include "util/colors.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QWidget>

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

// The program's chart: up to six series over a gradient background, a title band, a value axis
// on the left and an index axis at the bottom, zoom by whole factors, scrolling through two
// scroll bars of its owner, dragging, and the read-out conversions. Its owner calls Redraw from
// the Paint signal; everything is drawn into four off-screen images and copied at once.
class TLumChartPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TLumChartPaintBox(QWidget* owner = nullptr);
    ~TLumChartPaintBox() override;

    TLumAxis LeftAxis{QStringLiteral("Координата Y")};
    TLumAxis BotAxis{QStringLiteral("Координата Х")};
    TLumTitle MTitle;
    TGradient Gradient;
    std::array<std::unique_ptr<TSeries>, 6> SeriesList;
    TSeries& Series(int number) { return *SeriesList.at(static_cast<size_t>(number - 1)); }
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

    // Read-only state of the last redraw.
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
    // The control's picture as of the last redraw.
    const QImage& Picture() const { return canvas_; }

    void Redraw();
    void Rescale();
    void AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    void ScrollBarXChanged();
    void ScrollBarYChanged();
    void DragStart(Qt::MouseButton button, int x, int y);
    void DragMove(Qt::MouseButtons buttons, int x, int y);
    void DragEnd();
    double ValueAtX(int x) const;
    double ValueAtY(int y) const;
    void SetGradient(int count, std::span<const uint32_t> colors);

    // Pixel of a point index or value inside the plot.
    double XPixel(double index) const { return scale_.XPixel(index); }
    double YPixel(double value) const { return scale_.YPixel(value); }

Q_SIGNALS:
    void Paint();
    void Resized();
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool LeadSeriesValid() const;
    void ComputeLayout();
    void PlaceScrollBars();
    void ComputeRanges();
    void DrawLeftAxis();
    void DrawBottomAxis();
    void DrawSeries();
    void FillDemonstrationCurves();

    ChartLayout layout_;
    int xRange_ = 1;
    OrdinateRange yRange_;
    ChartScale scale_;
    SeriesPainter seriesPainter_;
    QPointer<QScrollBar> ScrollBarH;
    QPointer<QScrollBar> ScrollBarV;
    int dragX_ = 0, dragY_ = 0;
    bool painting_ = false;

    QImage plotImage_, titleImage_, leftImage_, botImage_;
    QImage canvas_;
};

} // namespace analyzer
