// The chart draws a dense series column by column; these tests hold its picture against a plain
// QPainter drawing of every point.
#include "analysis/lum_chart_paint_box.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace analyzer {
namespace {

enum class Kind { Line, Steps, FilledSteps, Bars, BarsWithoutPen };

// The plain drawing: every segment of every enabled series on its own with the series' pen, as
// the chart promises to draw them (drawLines draws each line of its list on its own too); the
// area under the steps is filled before the steps, and each bar is filled and then outlined.
void DrawEveryPoint(QPainter& p, const TLumChartPaintBox& chart) {
    for (const auto& series : chart.SeriesList) {
        const TSeries& s = *series;
        if (!s.Enabled) {
            continue;
        }
        std::vector<int> xs, ys;
        for (int i = 0; i <= s.LastIndex; ++i) {
            xs.push_back(static_cast<int>(chart.XPixel(i)));
            ys.push_back(static_cast<int>(chart.YPixel(s.YValues()[i])));
        }
        auto x = [&](int i) {
            return xs[static_cast<size_t>(i)];
        };
        auto y = [&](int i) {
            return ys[static_cast<size_t>(i)];
        };
        const int base = static_cast<int>(chart.YPixel(0));
        auto area = [&](int x1, int x2, int top) {
            if (s.Brush.style() != Qt::NoBrush) {
                p.fillRect(QRect(std::min(x1, x2), std::min(top, base), std::abs(x2 - x1),
                                 std::abs(top - base)),
                           s.Brush);
            }
        };
        p.setPen(s.Pen);
        std::vector<QLine> lines;
        lines.reserve(2 * xs.size());
        if (s.BarInBar) {
            for (int i = 0; i < s.LastIndex; ++i) {
                area(x(i), x(i + 1), y(i));
                const QLine outline[] = {{x(i), base, x(i), y(i)},
                                         {x(i), y(i), x(i + 1), y(i)},
                                         {x(i + 1), y(i), x(i + 1), base},
                                         {x(i + 1), base, x(i), base}};
                p.drawLines(outline, 4);
            }
        } else if (s.BarInLine) {
            for (int i = 1; i <= s.LastIndex && s.PaintBrush; ++i) {
                area(x(i - 1), x(i), y(i - 1));
            }
            for (int i = 1; i <= s.LastIndex; ++i) {
                lines.emplace_back(x(i - 1), y(i - 1), x(i), y(i - 1));
                lines.emplace_back(x(i), y(i - 1), x(i), y(i));
            }
        } else {
            for (int i = 1; i <= s.LastIndex; ++i) {
                lines.emplace_back(x(i - 1), y(i - 1), x(i), y(i));
            }
        }
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
}

// A chart with both scroll bars, its series filled with noise around a slow wave, with lone
// spikes up and down that only one point of a pixel column reaches.
struct NoisyChart {
    NoisyChart() {
        chart = new TLumChartPaintBox(&window);
        horizontal = new QScrollBar(Qt::Horizontal, &window);
        vertical = new QScrollBar(Qt::Vertical, &window);
        QObject::connect(horizontal, &QScrollBar::valueChanged, chart,
                         [this] { chart->ScrollBarXChanged(); });
        QObject::connect(vertical, &QScrollBar::valueChanged, chart,
                         [this] { chart->ScrollBarYChanged(); });
        chart->ScrollX = true;
        chart->ScrollY = true;
        chart->setGeometry(0, 0, 760, 460);
        window.resize(chart->size());
        chart->SetGradient(3, std::array<uint32_t, 3>{0x400000, 0, 0x004000});
        chart->AttachScrollBars(horizontal, vertical);
    }

    void load(const std::vector<Kind>& kinds, int penWidth, int lastIndex) {
        const QColor inks[] = {QColor(255, 60, 60), QColor(60, 255, 60), QColor(255, 255, 0)};
        const QColor fills[] = {QColor(40, 40, 200), QColor(0, 120, 120), QColor(120, 0, 120)};
        for (int n = 1; n <= 6; ++n) {
            TSeries& s = chart->Series(n);
            const size_t k = static_cast<size_t>(n - 1);
            s.Enabled = k < kinds.size();
            if (!s.Enabled) {
                continue;
            }
            const Kind kind = kinds[k];
            s.BarInBar = kind == Kind::Bars || kind == Kind::BarsWithoutPen;
            s.BarInLine = kind == Kind::Steps || kind == Kind::FilledSteps;
            s.PaintBrush = kind == Kind::FilledSteps;
            s.Pen = kind == Kind::BarsWithoutPen ? QPen(Qt::NoPen) : QPen(inks[k], penWidth);
            s.Brush = QBrush(fills[k]);
            s.LastIndex = static_cast<uint16_t>(lastIndex);
            uint32_t noise = 12345 + 77 * n;
            for (int i = 0; i <= lastIndex; ++i) {
                noise = noise * 1103515245u + 12345u;
                double v = 3 * std::sin(i * 0.0007 + n) + n - 1.5 + (noise >> 16) % 1000 / 1000.0;
                if (i % 997 == 500) {
                    v += (i / 997 % 2 == 0 ? 4.0 : -4.0); // a lone spike inside a column
                }
                s.XValues()[i] = i;
                s.YValues()[i] = v;
            }
        }
    }

    // The plot as the chart draws it, and as the plain drawing of every point draws it.
    std::pair<QImage, QImage> render() {
        chart->Redraw();
        const ChartLayout& l = chart->Layout();
        const QRect plot(chart->MargLeft, chart->MargTop, l.plotWidth, l.plotHeight);
        QImage fast = chart->Picture().copy(plot);

        std::vector<bool> enabled;
        for (auto& s : chart->SeriesList) {
            enabled.push_back(s->Enabled);
            s->Enabled = false;
        }
        chart->Redraw(); // background, grid and axes alone
        QImage plain = chart->Picture().copy(plot);
        for (size_t k = 0; k < enabled.size(); ++k) {
            chart->SeriesList[k]->Enabled = enabled[k];
        }
        QPainter p(&plain);
        DrawEveryPoint(p, *chart);
        return {fast, plain};
    }

    QWidget window;
    TLumChartPaintBox* chart;
    QScrollBar* horizontal;
    QScrollBar* vertical;
};

// Whether some pixel next to (x, y) has the colour.
bool NextTo(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) == colour) {
                return true;
            }
        }
    }
    return false;
}

// How the chart's picture differs from the plain one.
//
// The raster engine rounds the edges of a wide line in fixed point and breaks a tie (an edge
// through a pixel centre) by the direction it scans in. A stroke of odd width has its edges on
// pixel centres, and drawn in pieces of other lengths, as the plain drawing draws it, it comes
// out a pixel wider or narrower here and there, which may even leave a one-pixel hole; and the
// chart draws on a layer turned on its side, where about one slanted line direction in two
// hundred comes out a pixel different at an end of an edge. Such a pixel has the other
// picture's colour beside it, and there are at most a few of them in a whole plot. A dropped
// extreme is a run of dozens of pixels.
struct Comparison {
    int edgePixels = 0;  // with the other picture's colour beside them
    int otherPixels = 0; // any other difference
    std::string where;   // the first few places
};

Comparison Compare(const QImage& fast, const QImage& plain) {
    Comparison c;
    for (int y = 0; y < fast.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(fast.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        for (int x = 0; x < fast.width(); ++x) {
            if (a[x] == b[x]) {
                continue;
            }
            const bool edge = NextTo(fast, x, y, b[x]) || NextTo(plain, x, y, a[x]);
            ++(edge ? c.edgePixels : c.otherPixels);
            if (c.edgePixels + c.otherPixels <= 8) {
                c.where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
    }
    return c;
}

TEST(ChartSeries, DecimatedDrawingMatchesEveryPoint) {
    const struct {
        const char* name;
        std::vector<Kind> kinds;
    } charts[] = {
        {"line", {Kind::Line}},
        {"steps", {Kind::Steps}},
        {"filled steps", {Kind::FilledSteps}},
        {"bars", {Kind::Bars}},
        {"bars without pen", {Kind::BarsWithoutPen}},
        {"bars, filled steps and a line", {Kind::Bars, Kind::FilledSteps, Kind::Line}},
    };
    const struct {
        const char* name;
        int horzScale, vertScale;
        double scrollX, scrollY; // share of the scroll range
    } views[] = {
        {"whole", 1, 1, 0.0, -1.0},
        {"zoomed 5 times, middle", 5, 2, 0.5, 0.5},
        {"zoomed to a few pixels per point", 300, 1, 0.3, -1.0},
    };
    NoisyChart c;
    for (const auto& chart : charts) {
        for (int penWidth : {1, 2, 3}) {
            c.load(chart.kinds, penWidth, 20000);
            for (const auto& view : views) {
                c.chart->HorzScale = view.horzScale;
                c.chart->VertScale = view.vertScale;
                c.chart->Rescale();
                auto scroll = [](QScrollBar* bar, double share) {
                    if (share >= 0) {
                        bar->setValue(bar->minimum() +
                                      static_cast<int>((bar->maximum() - bar->minimum()) * share));
                    }
                };
                scroll(c.horizontal, view.scrollX);
                scroll(c.vertical, view.scrollY);
                const auto [fast, plain] = c.render();
                const Comparison d = Compare(fast, plain);
                EXPECT_TRUE(d.otherPixels == 0 && d.edgePixels <= 8)
                    << chart.name << ", pen " << penWidth << ", " << view.name << ": "
                    << d.otherPixels << " pixels differ, " << d.edgePixels
                    << " on an edge:" << d.where;
            }
        }
    }
}

} // namespace
} // namespace analyzer
