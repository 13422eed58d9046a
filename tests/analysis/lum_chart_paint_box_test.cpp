#include "analysis/graph_chart.h"
#include "analysis/lum_chart_paint_box.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

const QColor Background(0, 0, 0);
const QColor Grid(0x80, 0x80, 0x80);

// A chart on a window of its own with both scroll bars attached, every series hidden so that
// only the background, the axes and the grid are drawn.
struct ChartOnWindow {
    explicit ChartOnWindow(int plotWidth = 900, int plotHeight = 500, bool bars = true) {
        chart = new TLumChartPaintBox(&window);
        horizontal = new QScrollBar(Qt::Horizontal, &window);
        vertical = new QScrollBar(Qt::Vertical, &window);
        QObject::connect(horizontal, &QScrollBar::valueChanged, chart,
                         [this] { chart->ScrollBarXChanged(); });
        QObject::connect(vertical, &QScrollBar::valueChanged, chart,
                         [this] { chart->ScrollBarYChanged(); });
        chart->ScrollX = bars;
        chart->ScrollY = bars;
        // The space for the bars comes from their size hints, which depend on the widget style. It
        // is added outside the plot, so the plot keeps the requested size with or without bars.
        const int vbar = bars ? vertical->sizeHint().width() : 0;
        const int hbar = bars ? horizontal->sizeHint().height() : 0;
        chart->setGeometry(0, 0, 50 + plotWidth + 2 + vbar, 30 + plotHeight + 50 + 2 + hbar);
        window.resize(chart->size());
        chart->SetGradient(1, std::array<uint32_t, 1>{0x000000});
        // Done before the bars are attached and before a test sets values, so no series colour can
        // cover the pixels being checked.
        for (auto& s : chart->SeriesList) {
            s->Enabled = false;
        }
        chart->AttachScrollBars(horizontal, vertical);
    }
    // A pixel of the plot image, in plot coordinates.
    QColor plotPixel(int x, int y) const {
        return chart->Picture().pixelColor(chart->MargLeft + x, chart->MargTop + y);
    }
    // Only indexes up to LastIndex are written. Older values may remain behind it, and LastIndex
    // is what keeps them out of the drawing.
    void setValues(double value, int lastIndex) {
        TSeries& s = chart->Series1();
        for (int i = 0; i <= lastIndex; ++i) {
            s.XValues()[i] = i;
            s.YValues()[i] = value;
        }
        s.LastIndex = static_cast<uint16_t>(lastIndex);
        chart->Rescale();
    }

    QWidget window;
    TLumChartPaintBox* chart;
    QScrollBar* horizontal;
    QScrollBar* vertical;
};

// Writing the last point of all six series checks that each has its full storage. The label is cut
// after 20 characters, not 20 bytes: the Cyrillic text keeps "длинная подпись боль".
TEST(LumChartPaintBox, SixSeriesOfFullSizeWithDefaults) {
    TLumChartPaintBox chart;
    EXPECT_EQ(chart.size(), QSize(600, 400));
    EXPECT_EQ(chart.MargBot, 50);
    EXPECT_EQ(chart.BotAxis.ModeCoordinate, TModeAxis::maReal);
    EXPECT_EQ(chart.LeftAxis.ModeCoordinate, TModeAxis::maInteger);
    EXPECT_EQ(chart.MTitle.Title, "График");
    for (int n = 1; n <= 6; ++n) {
        TSeries& s = chart.Series(n);
        s.XValues()[TSeries::PointCount - 1] = 1.0;
        s.YValues()[TSeries::PointCount - 1] = 2.0;
        s.SetPointLabel(TSeries::PointCount - 1, "длинная подпись больше двадцати");
        EXPECT_EQ(s.PointLabel(TSeries::PointCount - 1), "длинная подпись боль");
    }
}

// Values that are all zero still get a range of 1.1, so the scale never divides by zero. The five
// pixels below the zero line leave room for its full width.
TEST(LumChartPaintBox, ZeroLineFivePixelsAboveTheLowerEdgeForValuesNotBelowZero) {
    ChartOnWindow w;
    w.setValues(0.0, 100);
    const int h = w.chart->Layout().plotHeight;
    EXPECT_DOUBLE_EQ(w.chart->YMax() - w.chart->YMin(), 1.1);
    EXPECT_EQ(w.chart->YPixel(0), h - 5);
    // The zero line is three pixels wide.
    for (int dy : {-1, 0, 1}) {
        EXPECT_EQ(w.plotPixel(300, h - 5 + dy), Grid) << dy;
    }
    EXPECT_EQ(w.plotPixel(300, h - 3), Background);
}

// One value below zero moves the zero line to the middle. Each limit lies ten per cent beyond its
// value: -3 gives -3.3, and the upper limit is 1.1 although no value is above zero.
TEST(LumChartPaintBox, NegativeValuesCentreTheZeroLine) {
    ChartOnWindow w;
    w.setValues(-3.0, 100);
    EXPECT_DOUBLE_EQ(w.chart->YMax(), 1.1);
    EXPECT_DOUBLE_EQ(w.chart->YMin(), -3.3);
    EXPECT_EQ(w.vertical->value(), 0);
    const int h = w.chart->Layout().plotHeight;
    EXPECT_EQ(w.chart->YPixel(0), h - h / 2);
    EXPECT_EQ(w.plotPixel(300, h - h / 2), Grid);
}

// 900 pixels for 6000 points is 0.15 pixels per point, which puts index 500 at 75 and index 1000
// at 150. Lines every 100 points would be only 15 pixels apart. The neighbouring columns show that
// a grid line is one pixel wide.
TEST(LumChartPaintBox, BottomGridEveryFiveHundredPointsAtZeroPointFifteenPixels) {
    ChartOnWindow w(900, 500, false);
    w.setValues(1.0, 6000);
    ASSERT_DOUBLE_EQ(w.chart->PixelsPerPointX(), 0.15);
    const int y = 100;
    EXPECT_EQ(w.plotPixel(75, y), Grid);  // index 500
    EXPECT_EQ(w.plotPixel(150, y), Grid); // index 1000
    EXPECT_EQ(w.plotPixel(74, y), Background);
    EXPECT_EQ(w.plotPixel(76, y), Background);
    EXPECT_EQ(w.plotPixel(15, y), Background); // index 100 has no line
}

TEST(LumChartPaintBox, SeriesKinds) {
    ChartOnWindow w(900, 500, false);
    TSeries& s = w.chart->Series1();
    s.Enabled = true;
    w.setValues(2.0, 10); // 90 pixels per point
    // Between the grid lines (one per point, one per unit).
    const int inside = static_cast<int>(w.chart->YPixel(1.5));
    const int above = static_cast<int>(w.chart->YPixel(2.1));

    s.BarInBar = true;
    s.Brush = QBrush(Qt::blue);
    // Without an outline, the pixels of the bar can only come from the brush.
    s.Pen.setStyle(Qt::NoPen);
    w.chart->Redraw();
    EXPECT_EQ(w.plotPixel(45, inside), QColor(Qt::blue));
    EXPECT_EQ(w.plotPixel(45, above), Background);

    s.BarInBar = false;
    s.BarInLine = true;
    // With the fill off, the area below the line must return to the background, which also shows
    // that the earlier bar was erased.
    s.PaintBrush = false;
    s.Pen = QPen(Qt::yellow, 3);
    w.chart->Redraw();
    EXPECT_EQ(w.plotPixel(45, inside), Background);
    // The cast may miss the exact row by a fraction of a pixel; a pen three pixels wide still
    // covers it.
    EXPECT_EQ(w.plotPixel(45, static_cast<int>(w.chart->YPixel(2.0))), QColor(Qt::yellow));

    // A single point draws no line.
    s.LastIndex = 0;
    w.chart->Rescale();
    EXPECT_EQ(w.chart->XRange(), 1);
    int yellow = 0; // the texts of the bands are yellow too: look at the plot only
    for (int y = 0; y < w.chart->Layout().plotHeight; ++y) {
        for (int x = 0; x < w.chart->Layout().plotWidth; ++x) {
            yellow += w.plotPixel(x, y) == QColor(Qt::yellow) ? 1 : 0;
        }
    }
    EXPECT_EQ(yellow, 0);
}

// Series are numbered 1 to 6, so 0 and 7 name none. The title and the background are changed first
// because either would alter the picture if anything were drawn.
TEST(LumChartPaintBox, InvalidLeadSeriesLeavesThePictureAlone) {
    ChartOnWindow w;
    w.setValues(1.0, 100);
    // A deep copy, so that later drawing cannot change the pixels used for comparison.
    const QImage before = w.chart->Picture().copy();
    for (uint8_t lead : {0, 7}) {
        w.chart->LeadSeriesX = lead;
        w.chart->MTitle.Title = QStringLiteral("Другой заголовок");
        w.chart->SetGradient(1, std::array<uint32_t, 1>{0xFFFFFF});
        w.chart->Redraw();
        w.chart->Rescale();
        EXPECT_EQ(w.chart->Picture(), before) << int(lead);
    }
}

// Runs as one sequence, in which each step starts from the scale and offsets left by the one
// before. Index 0 sits at the left edge while the horizontal offset equals PlotCentreX; a larger
// offset moves the picture to the left.
TEST(LumChartPaintBox, ZoomScrollDragAndReadOut) {
    ChartOnWindow w;
    w.setValues(1.0, 100);
    const int plotWidth = w.chart->Layout().plotWidth;
    EXPECT_DOUBLE_EQ(w.chart->PixelsPerPointX(), plotWidth / 100.0);
    EXPECT_EQ(w.chart->XPixel(0), 0); // index 0 at the left edge

    w.chart->HorzScale = 2;
    w.chart->VertScale = 3;
    w.chart->Rescale();
    EXPECT_DOUBLE_EQ(w.chart->PixelsPerPointX(), plotWidth / 100.0 * 2);
    EXPECT_EQ(w.horizontal->maximum(), plotWidth * 2);
    EXPECT_EQ(w.horizontal->value(), w.chart->PlotCentreX());

    // Dragging left by 50 pixels moves the picture with the mouse.
    w.chart->DragStart(Qt::LeftButton, 300, 200);
    w.chart->DragMove(Qt::LeftButton, 250, 200);
    EXPECT_EQ(w.chart->PixelOffsetX(), w.chart->PlotCentreX() + 50);
    EXPECT_EQ(w.chart->XPixel(0), -50);
    // Not with the right button, nor with two buttons held.
    w.chart->DragMove(Qt::LeftButton | Qt::RightButton, 100, 100);
    EXPECT_EQ(w.chart->PixelOffsetX(), w.chart->PlotCentreX() + 50);
    // x is the same as in the last accepted move, so this step is vertical only. The vertical
    // offset is the bar's value with its sign reversed.
    w.chart->DragMove(Qt::LeftButton, 250, 230);
    EXPECT_EQ(w.chart->PixelOffsetY(), -w.vertical->value());
    w.chart->DragEnd();

    // The read-out inverts the pixel formulas.
    for (int index : {0, 7, 40}) {
        const int x = static_cast<int>(w.chart->XPixel(index));
        EXPECT_NEAR(w.chart->ValueAtX(x), index, 1e-9);
    }
    // Vertical positions need not be whole pixels. The cast can lose up to one pixel, and the
    // tolerance is that pixel expressed in units of the value.
    for (double value : {0.0, 0.5, 1.0}) {
        const int y = static_cast<int>(w.chart->YPixel(value));
        EXPECT_NEAR(w.chart->ValueAtY(y), value, 1.0 / w.chart->PixelsPerUnitY());
    }
}

} // namespace
} // namespace analyzer

namespace analyzer {
namespace {

// PaintOn, the chart on paper, draws the picture the control shows: every graph of the graph
// window, painted onto an image at the control's size, against the control's own picture.
TEST(LumChartOnAnyPainter, PaintOnDrawsWhatTheControlShows) {
    IndicatorRecord r;
    r.IdNumber = 77;
    r.MadeDate = {12, 1, 1};
    r.ElementCount = 10;
    r.ElementThickness = 100;
    r.InitDate = r.DateSlots[0] = {12, 1, 10};
    r.DateSlots[1] = {12, 4, 19};
    r.DateSlots[2] = {12, 7, 28};
    r.DateSlots[3] = {13, 2, 3};
    r.PipeWall = 6.0;
    for (GraphKind kind : {GraphKind::Speed, GraphKind::Elements, GraphKind::Pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QWidget window;
        auto* chart = new TLumChartPaintBox(&window);
        auto* horizontal = new QScrollBar(Qt::Horizontal, &window);
        auto* vertical = new QScrollBar(Qt::Vertical, &window);
        SetGraphChartDesign(*chart);
        chart->ScrollX = chart->ScrollY = false; // the bars keep their places, unseen
        const IndicatorGraphData data =
            BuildIndicatorGraphData(r, GraphOptions{QDate(2013, 6, 15), kind, false});
        ApplyChartSetup(*chart, data.chart);
        chart->resize(820, 360);
        chart->AttachScrollBars(horizontal, vertical);
        const QImage& screen = chart->Picture();

        QImage paper(screen.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            chart->PaintOn(painter, screen.size());
        }
        int differ = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                differ += screen.pixel(x, y) != paper.pixel(x, y) ? 1 : 0;
            }
        }
        // Lines drawn whole rather than by pixel columns may land a pixel apart at their ends.
        EXPECT_LT(differ, screen.width() * screen.height() / 100) << differ;
    }
}

} // namespace
} // namespace analyzer
