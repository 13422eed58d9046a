#pragma once

#include "analysis/chart_scale.h"
#include "analysis/indicator_graph.h"
#include "app/program_settings.h"

#include <QBrush>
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

class QPainter;

namespace analyzer {

enum class TModeSeries { msAuto, msManual };

// A gradient of up to six colours (Colors 0 or above 6 count as 1).
class TGradient {
public:
    uint8_t Colors = 3;
    std::array<ColorValue, 6> Color{0xFF0000, 0x800000, 0, 0, 0, 0}; // Color1 .. Color6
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

// One data series: its arrays are allocated once, at construction, for all 65 537 points.
class TSeries {
public:
    static constexpr int PointCount = 65537;
    static constexpr int LabelLength = 20;

    TSeries();

    QBrush Brush{Qt::SolidPattern};
    QPen Pen{Qt::red, 2, Qt::SolidLine};
    bool Enabled = true;
    bool BarInBar = false;
    bool BarInLine = false;
    bool PaintBrush = true;
    bool Bar = false;     // kept, not used for drawing
    bool EndLine = false; // kept, not used for drawing
    TModeSeries Mode = TModeSeries::msAuto;
    uint16_t CountManual = 100;
    uint16_t LastIndex = 1;

    double* XValues() { return x_.get(); }
    const double* XValues() const { return x_.get(); }
    double* YValues() { return y_.get(); }
    const double* YValues() const { return y_.get(); }
    // Point labels for maLabel, cut to 20 characters.
    void SetPointLabel(int index, const QString& text);
    QString PointLabel(int index) const;

    // Copies points into the arrays (at most PointCount) and sets LastIndex.
    void Load(const SeriesPoints& points);
    // The abscissa range of this series.
    int Range() const { return ChartXRange(Mode == TModeSeries::msManual, CountManual, LastIndex); }

private:
    struct Label {
        uint8_t length = 0;
        std::array<char16_t, LabelLength> chars{};
    };
    std::unique_ptr<double[]> x_;
    std::unique_ptr<double[]> y_;
    std::unique_ptr<Label[]> labels_;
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
    double PixelsPerPointX() const { return pixelsPerPointX_; }
    double PixelsPerUnitY() const { return pixelsPerUnitY_; }
    int32_t PixelOffsetX() const { return pixelOffsetX_; }
    int32_t PixelOffsetY() const { return pixelOffsetY_; }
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
    double XPixel(double index) const;
    double YPixel(double value) const;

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
    void DrawOneSeries(QPainter& painter, const TSeries& series);
    void FillDemonstrationCurves();

    ChartLayout layout_;
    int xRange_ = 1;
    OrdinateRange yRange_;
    double pixelsPerPointX_ = 0.0;
    double pixelsPerUnitY_ = 0.0;
    int32_t pixelOffsetX_ = 0;
    int32_t pixelOffsetY_ = 0;
    QPointer<QScrollBar> ScrollBarH;
    QPointer<QScrollBar> ScrollBarV;
    int dragX_ = 0, dragY_ = 0;
    bool painting_ = false;

    QImage plotImage_, titleImage_, leftImage_, botImage_;
    QImage canvas_;
};

QColor ChartQColor(uint32_t value);

} // namespace analyzer
