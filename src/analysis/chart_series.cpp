#include "analysis/chart_series.h"

#include <QLine>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace analyzer {

TSeries::TSeries()
    : x_(new double[PointCount]()), y_(new double[PointCount]()), labels_(new Label[PointCount]) {}

void TSeries::SetPointLabel(int index, const QString& text) {
    if (index < 0 || index >= PointCount) {
        return;
    }
    Label& label = labels_[static_cast<size_t>(index)];
    const auto length = std::min<qsizetype>(text.size(), LabelLength);
    label.length = static_cast<uint8_t>(length);
    for (qsizetype i = 0; i < length; ++i) {
        label.chars[static_cast<size_t>(i)] = text[i].unicode();
    }
}

QString TSeries::PointLabel(int index) const {
    if (index < 0 || index >= PointCount) {
        return {};
    }
    const Label& label = labels_[static_cast<size_t>(index)];
    return QString(reinterpret_cast<const QChar*>(label.chars.data()), label.length);
}

void TSeries::Load(const SeriesPoints& points) {
    const size_t count =
        std::min({points.XValues.size(), points.YValues.size(), static_cast<size_t>(PointCount)});
    std::copy_n(points.XValues.begin(), count, x_.get());
    std::copy_n(points.YValues.begin(), count, y_.get());
    LastIndex = points.LastIndex;
}

namespace {

// Swaps x and y: the layer's rows are the plot's columns.
const QTransform Transpose(0, 1, 1, 0, 0, 0);

QRect Transposed(const QRect& r) {
    return {r.top(), r.left(), r.height(), r.width()};
}

QLine Transposed(QPoint a, QPoint b) {
    return {a.y(), a.x(), b.y(), b.x()};
}

// Draws in plot coordinates onto the layer turned on its side. Fills and strokes are gathered
// and drawn a batch at a time, in the order they came.
class SideLayer {
public:
    explicit SideLayer(QImage& layer) : painter_(&layer) {}
    SideLayer(const SideLayer&) = delete;
    SideLayer& operator=(const SideLayer&) = delete;
    ~SideLayer() { Flush(); }

    void SetPen(const QPen& pen) {
        Flush();
        pen_ = pen;
        painter_.setPen(pen);
        // A solid, square-capped pen covers the rectangle around an upright or level segment,
        // which a rectangle fill paints for a fraction of the cost of a wide line.
        solidRectangles_ = pen.style() == Qt::SolidLine && pen.capStyle() == Qt::SquareCap &&
                           pen.brush().style() == Qt::SolidPattern;
        width_ = std::max(pen.widthF(), 1.0);
    }

    // A segment of the pen's line, with its own caps.
    void Line(QPoint a, QPoint b) {
        if (pen_.style() == Qt::NoPen) {
            return;
        }
        PaintRectangles(fills_, fillBrush_); // the fills so far lie under the line
        if (solidRectangles_ && (a.x() == b.x() || a.y() == b.y())) {
            strokes_.push_back(Transposed(CoveredPixels(a, b)));
        } else {
            lines_.push_back(Transposed(a, b));
        }
    }

    // Whether a level segment this long lies within the strokes of two upright segments at its
    // ends that reach its row: the pen covers the columns between them.
    bool Bridged(int length) const { return solidRectangles_ && std::abs(length) <= width_; }

    void Fill(const QRect& r, const QBrush& brush) {
        if (r.isEmpty() || brush.style() == Qt::NoBrush) {
            return;
        }
        FlushStrokes(); // the strokes so far lie under the fill
        if (brush != fillBrush_) {
            PaintRectangles(fills_, fillBrush_);
            fillBrush_ = brush;
            if (brush.style() != Qt::SolidPattern) {
                // A pattern turns with the layer.
                fillBrush_.setTransform(brush.transform() * Transpose);
            }
        }
        fills_.push_back(Transposed(r));
    }

    void Flush() {
        PaintRectangles(fills_, fillBrush_);
        FlushStrokes();
    }

private:
    void FlushStrokes() {
        PaintRectangles(strokes_, pen_.color());
        if (!lines_.empty()) {
            painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
            lines_.clear();
        }
    }

    // Rectangles without a pen cover exactly their pixels. A few are filled one by one: a batch
    // costs two changes of the painter's state.
    void PaintRectangles(std::vector<QRect>& rectangles, const QBrush& brush) {
        if (rectangles.size() < 8) {
            for (const QRect& r : rectangles) {
                painter_.fillRect(r, brush);
            }
        } else {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(brush);
            painter_.drawRects(rectangles.data(), static_cast<int>(rectangles.size()));
            painter_.setBrush(Qt::NoBrush);
            painter_.setPen(pen_);
        }
        rectangles.clear();
    }

    // The pixels a square-capped upright or level segment covers: the rectangle reaches half the
    // pen's width beyond the segment on every side, and a pixel belongs to it when its centre
    // lies inside, or on the right or lower edge, as the raster engine decides for wide lines.
    QRect CoveredPixels(QPoint a, QPoint b) const {
        const double half = width_ / 2;
        auto firstInside = [](double edge) {
            return static_cast<int>(std::floor(edge - 0.5)) + 1;
        };
        auto lastInside = [](double edge) {
            return static_cast<int>(std::floor(edge - 0.5));
        };
        return QRect(QPoint(firstInside(std::min(a.x(), b.x()) - half),
                            firstInside(std::min(a.y(), b.y()) - half)),
                     QPoint(lastInside(std::max(a.x(), b.x()) + half),
                            lastInside(std::max(a.y(), b.y()) + half)));
    }

    QPainter painter_;
    QPen pen_{Qt::NoPen};
    bool solidRectangles_ = false;
    double width_ = 1.0;
    QBrush fillBrush_;
    std::vector<QRect> fills_;   // of fillBrush_, already turned
    std::vector<QRect> strokes_; // of the pen's colour, already turned
    std::vector<QLine> lines_;   // already turned
};

// The lowest and highest of y[from..to]. This visits every point of every series on each
// redraw, so it keeps four running pairs of extremes, and no step waits for the one before. A
// value that is not a number is passed over, as in the ordinate range, unless it is the first.
void ValueRange(const double* y, int from, int to, double& low, double& high) {
    std::array<double, 4> lows, highs;
    lows.fill(y[from]);
    highs.fill(y[from]);
    auto take = [&](size_t lane, double v) {
        lows[lane] = v < lows[lane] ? v : lows[lane];
        highs[lane] = v > highs[lane] ? v : highs[lane];
    };
    int k = from + 1;
    for (; k + 3 <= to; k += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            take(lane, y[k + static_cast<int>(lane)]);
        }
    }
    for (; k <= to; ++k) {
        take(0, y[k]);
    }
    low = std::min({lows[0], lows[1], lows[2], lows[3]});
    high = std::max({highs[0], highs[1], highs[2], highs[3]});
}

// One pixel column of a series: its points first..last.
struct Column {
    int x, first, last;
};

// One series on the plot.
struct SeriesWalk {
    const TSeries& series;
    const ChartScale& scale;
    const double* y;
    int first; // the last point left of the plot
    int last;
    int right; // columns beyond this one are off the plot, pen width included
    int base;  // the row of value 0

    // The columns of the points from..to, up to the first column right of the plot.
    void FindColumns(int from, int to, std::vector<Column>& columns) const {
        columns.clear();
        for (int i = from; i <= to;) {
            const int j = scale.LastInColumn(i, to);
            const int x = scale.PointX(i);
            columns.push_back({x, i, j});
            if (x > right) {
                break;
            }
            i = j + 1;
        }
    }

    // The rows of an upright run from row `from` through the values y[i..j].
    std::pair<int, int> Rows(int from, int i, int j) const {
        double low = 0, high = 0;
        ValueRange(y, i, j, low, high);
        const int a = scale.ValueY(low);
        const int b = scale.ValueY(high);
        return {std::min({from, a, b}), std::max({from, a, b})};
    }
};

// A polyline: each column's points become the line into the column, one upright segment over
// the column's extremes, and the line out of it from the column's last point.
void DrawPolyline(SideLayer& side, const SeriesWalk& w, std::vector<Column>& columns) {
    w.FindColumns(w.first, w.last, columns);
    int prevX = 0, prevY = 0;
    for (const Column& c : columns) {
        const int entry = w.scale.ValueY(w.y[c.first]);
        if (c.first > w.first) {
            side.Line({prevX, prevY}, {c.x, entry});
        }
        if (c.last > c.first) {
            const auto [top, bottom] = w.Rows(entry, c.first, c.last);
            side.Line({c.x, top}, {c.x, bottom});
        }
        prevX = c.x;
        prevY = w.scale.ValueY(w.y[c.last]);
    }
}

// Steps: for each point a level line at the previous value, then up or down to its own; the
// area under each level line is filled first, so that the steps lie on top.
void DrawSteps(SideLayer& side, const SeriesWalk& w, std::vector<Column>& columns) {
    w.FindColumns(w.first + 1, w.last, columns);
    const TSeries& s = w.series;
    // Each column with the previous point: the last one of the column before.
    auto visit = [&](auto step) {
        int prevX = w.scale.PointX(w.first);
        int prevY = w.scale.ValueY(w.y[w.first]);
        for (const Column& c : columns) {
            step(prevX, prevY, c);
            prevX = c.x;
            prevY = w.scale.ValueY(w.y[c.last]);
        }
    };
    if (s.PaintBrush) {
        visit([&](int prevX, int prevY, const Column& c) {
            side.Fill(QRect(std::min(prevX, c.x), std::min(prevY, w.base), std::abs(c.x - prevX),
                            std::abs(prevY - w.base)),
                      s.Brush);
        });
    }
    visit([&](int prevX, int prevY, const Column& c) {
        // The first point has no upright run of its own to bridge from.
        if (c.x != prevX && (c.first == w.first + 1 || !side.Bridged(c.x - prevX))) {
            side.Line({prevX, prevY}, {c.x, prevY});
        }
        // Within one column the level lines have no length: only the upright run is left. It
        // starts at the previous value, which the upright run of the column before reaches.
        const auto [top, bottom] = w.Rows(prevY, c.first, c.last);
        side.Line({c.x, top}, {c.x, bottom});
    });
}

// Bars, each filled and then outlined. No fill covers a pixel of an earlier outline that the
// fill's own bar does not outline again (its left edge reaches as far right as any earlier
// stroke), so all bars may be filled before any is outlined, and the outlines merged: the
// upright edges at one column, all starting at the base, become one stroke, and so do the
// bars' bases. The bars narrower than a pixel have no area; their outlines are upright strokes
// from the base at the column of the bar that leaves it.
void DrawBars(SideLayer& side, const SeriesWalk& w, std::vector<Column>& columns) {
    if (w.last < 1) {
        return;
    }
    w.FindColumns(w.first, w.last - 1, columns); // bar i spans points i and i + 1
    // The bar that leaves a column spans its last point and the next column.
    auto nextX = [&](const Column& c) {
        return w.scale.PointX(c.last + 1);
    };
    const TSeries& s = w.series;
    for (const Column& c : columns) {
        const int top = w.scale.ValueY(w.y[c.last]);
        const int x2 = nextX(c);
        side.Fill(QRect(std::min(c.x, x2), std::min(top, w.base), std::abs(x2 - c.x),
                        std::abs(top - w.base)),
                  s.Brush);
    }
    if (s.Pen.style() == Qt::NoPen || columns.empty()) {
        return;
    }
    int edgeTop = w.base; // the right edge of the bar before, upright at this column
    for (const Column& c : columns) {
        const int top = w.scale.ValueY(w.y[c.last]);
        const int x2 = nextX(c);
        auto [upper, lower] =
            c.last > c.first ? w.Rows(w.base, c.first, c.last - 1) : std::pair{w.base, w.base};
        upper = std::min({upper, top, edgeTop});
        lower = std::max({lower, top, edgeTop});
        side.Line({c.x, upper}, {c.x, lower});
        if (!side.Bridged(x2 - c.x)) {
            side.Line({c.x, top}, {x2, top});
        }
        edgeTop = top;
    }
    const int end = nextX(columns.back());
    side.Line({end, w.base}, {end, edgeTop});
    side.Line({columns.front().x, w.base}, {end, w.base});
}

void DrawOneSeries(SideLayer& side, const TSeries& s, const ChartScale& scale, int plotWidth,
                   std::vector<Column>& columns) {
    const int last = std::min<int>(s.LastIndex, TSeries::PointCount - 1);
    if (!(scale.PixelsPerPointX > 0)) {
        return;
    }
    // Points a little off the plot still reach into it with their pen.
    const int margin = 8 + s.Pen.width();
    const SeriesWalk walk{s,
                          scale,
                          s.YValues(),
                          scale.FirstToDraw(last, margin),
                          last,
                          plotWidth + margin,
                          scale.ValueY(0)};
    side.SetPen(s.Pen);
    if (s.BarInBar) {
        DrawBars(side, walk, columns);
    } else if (s.BarInLine) {
        DrawSteps(side, walk, columns);
    } else {
        DrawPolyline(side, walk, columns);
    }
}

} // namespace

void SeriesPainter::Draw(QImage& plot, std::span<const std::unique_ptr<TSeries>> series,
                         const ChartScale& scale) {
    if (std::none_of(series.begin(), series.end(), [](const auto& s) { return s->Enabled; })) {
        return;
    }
    const QSize turned(plot.height(), plot.width());
    if (layer_.size() != turned) {
        layer_ = QImage(turned, QImage::Format_ARGB32_Premultiplied);
    }
    layer_.fill(Qt::transparent);
    {
        SideLayer side(layer_);
        std::vector<Column> columns;
        for (const auto& s : series) {
            if (s->Enabled) {
                DrawOneSeries(side, *s, scale, plot.width(), columns);
            }
        }
    }
    QPainter painter(&plot);
    painter.setTransform(Transpose);
    painter.drawImage(0, 0, layer_);
}

namespace {

// The points of one series that can reach the plot: from the last one left of it to the first
// one right of it.
struct VisiblePoints {
    int first = 0;
    int last = -1;
};

VisiblePoints VisibleRange(const TSeries& s, const ChartScale& scale, int plotWidth) {
    const int last = std::min<int>(s.LastIndex, TSeries::PointCount - 1);
    const int margin = 8 + s.Pen.width();
    VisiblePoints range{scale.FirstToDraw(last, margin), last};
    for (int i = range.first; i <= last; ++i) {
        if (scale.PointX(i) > plotWidth + margin) {
            range.last = i;
            break;
        }
    }
    return range;
}

// A polyline through the points, a point inside a level run left out: it adds nothing to the
// line.
void PaintPolyline(QPainter& plot, const TSeries& s, const ChartScale& scale, VisiblePoints v) {
    const double* y = s.YValues();
    QPolygonF line;
    for (int i = v.first; i <= v.last; ++i) {
        const bool inside = i > v.first && i < v.last && y[i - 1] == y[i] && y[i + 1] == y[i];
        if (!inside) {
            line << QPointF(scale.PointX(i), scale.ValueY(y[i]));
        }
    }
    plot.setPen(s.Pen);
    plot.setBrush(Qt::NoBrush);
    plot.drawPolyline(line);
}

// The area from the base up to point from's value, between the abscissas of from and to.
QRectF LevelArea(const TSeries& s, const ChartScale& scale, int from, int to) {
    const int base = scale.ValueY(0);
    const int top = scale.ValueY(s.YValues()[from]);
    return QRectF(QPointF(scale.PointX(from), std::min(top, base)),
                  QPointF(scale.PointX(to), std::max(top, base)));
}

// Fills the area under each point's value up to the next point with the series' brush; a run of
// one value is one rectangle unless each must stay apart.
void FillLevels(QPainter& plot, const TSeries& s, const ChartScale& scale, VisiblePoints v,
                bool joinRuns) {
    if (s.Brush.style() == Qt::NoBrush) {
        return;
    }
    const double* y = s.YValues();
    plot.setPen(Qt::NoPen);
    plot.setBrush(s.Brush);
    int runStart = v.first;
    for (int i = v.first + 1; i <= v.last; ++i) {
        if (joinRuns && i < v.last && y[i] == y[runStart]) {
            continue; // the level goes on
        }
        plot.drawRect(LevelArea(s, scale, runStart, i));
        runStart = i;
    }
}

// Steps: a level line at the previous value to each point, then up or down to its value; the
// areas under the level lines are filled first.
void PaintSteps(QPainter& plot, const TSeries& s, const ChartScale& scale, VisiblePoints v) {
    if (s.PaintBrush) {
        FillLevels(plot, s, scale, v, true);
    }
    const double* y = s.YValues();
    QPolygonF line;
    line << QPointF(scale.PointX(v.first), scale.ValueY(y[v.first]));
    for (int i = v.first + 1; i <= v.last; ++i) {
        if (y[i] == y[i - 1] && i < v.last) {
            continue; // no rise here: the level line runs on to the next change
        }
        const int x = scale.PointX(i);
        line << QPointF(x, scale.ValueY(y[i - 1])) << QPointF(x, scale.ValueY(y[i]));
    }
    plot.setPen(s.Pen);
    plot.setBrush(Qt::NoBrush);
    plot.drawPolyline(line);
}

// Bars from the base to each point's value, as wide as the step to the next point: all filled,
// then all outlined. Without an outline, neighbours of one height are one rectangle.
void PaintBars(QPainter& plot, const TSeries& s, const ChartScale& scale, VisiblePoints v) {
    const bool outlined = s.Pen.style() != Qt::NoPen;
    FillLevels(plot, s, scale, v, !outlined);
    if (outlined) {
        plot.setPen(s.Pen);
        plot.setBrush(Qt::NoBrush);
        for (int i = v.first; i < v.last; ++i) {
            plot.drawRect(LevelArea(s, scale, i, i + 1));
        }
    }
}

} // namespace

void PaintSeriesVector(QPainter& plot, std::span<const std::unique_ptr<TSeries>> series,
                       const ChartScale& scale, int plotWidth) {
    if (!(scale.PixelsPerPointX > 0)) {
        return;
    }
    plot.save();
    for (const auto& s : series) {
        if (!s->Enabled) {
            continue;
        }
        const VisiblePoints v = VisibleRange(*s, scale, plotWidth);
        if (v.last < v.first) {
            continue;
        }
        if (s->BarInBar) {
            PaintBars(plot, *s, scale, v);
        } else if (s->BarInLine) {
            PaintSteps(plot, *s, scale, v);
        } else {
            PaintPolyline(plot, *s, scale, v);
        }
    }
    plot.restore();
}

} // namespace analyzer
