#include "analysis/lum_chart_paint_box.h"

#include "analysis/number_text.h"
#include "widgets/gradient.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <climits>
#include <cmath>
#include <vector>

namespace analyzer {

namespace {

// Far enough outside any image to clip, near enough for the rasteriser's fixed-point maths.
constexpr double PixelLimit = 1.0e6;

int ClampPixel(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -PixelLimit, PixelLimit));
}

// Nearest integer with ties to even, as the default rounding mode does, without a library
// call: adding and taking away 1.5 * 2^52 leaves no fraction bits. Larger values are
// clamped first; they are off any image anyway.
inline double RoundPixel(double v) {
    constexpr double Magic = 6755399441055744.0;
    v = std::clamp(v, -1.0e15, 1.0e15);
    return (v + Magic) - Magic; // exact IEEE arithmetic: never folded without -ffast-math
}

// Lowest and highest of y[from..to]. This loop visits every point of every series on each
// redraw, so it works on two pairs of values at a time in vector registers where it can.
// The new value goes first: min and max then keep the old one when the new is not a number,
// as the plain comparisons below do.
void ColumnExtremes(const double* y, int from, int to, double& low, double& high) {
    int k = from;
#if defined(__SSE2__)
    if (to - from >= 7) {
        __m128d low1 = _mm_loadu_pd(y + k), high1 = low1;
        __m128d low2 = _mm_loadu_pd(y + k + 2), high2 = low2;
        for (k += 4; k + 3 <= to; k += 4) {
            const __m128d a = _mm_loadu_pd(y + k);
            const __m128d b = _mm_loadu_pd(y + k + 2);
            low1 = _mm_min_pd(a, low1);
            high1 = _mm_max_pd(a, high1);
            low2 = _mm_min_pd(b, low2);
            high2 = _mm_max_pd(b, high2);
        }
        const __m128d lows = _mm_min_pd(low1, low2);
        const __m128d highs = _mm_max_pd(high1, high2);
        low = std::min(_mm_cvtsd_f64(lows), _mm_cvtsd_f64(_mm_unpackhi_pd(lows, lows)));
        high = std::max(_mm_cvtsd_f64(highs), _mm_cvtsd_f64(_mm_unpackhi_pd(highs, highs)));
    } else
#endif
    {
        low = high = y[k++];
    }
    for (; k <= to; ++k) {
        const double a = y[k];
        low = a < low ? a : low;
        high = a > high ? a : high;
    }
}

// Builds a polyline, merging the points that fall into one pixel column into the column's
// entry, lowest, highest and exit points: they paint the same pixels as all of them.
class ColumnPath {
public:
    explicit ColumnPath(std::vector<QPoint>& out) : out_(out) {}
    void add(int x, int y) {
        if (open_ && x == x_) {
            low_ = std::min(low_, y);
            high_ = std::max(high_, y);
            exit_ = y;
            return;
        }
        flush();
        open_ = true;
        x_ = x;
        entry_ = low_ = high_ = exit_ = y;
    }
    void flush() {
        if (!open_) {
            return;
        }
        open_ = false;
        out_.emplace_back(x_, entry_);
        push(low_);
        push(high_);
        push(exit_);
    }

private:
    void push(int y) {
        if (out_.back().y() != y) {
            out_.emplace_back(x_, y);
        }
    }
    std::vector<QPoint>& out_;
    bool open_ = false;
    int x_ = 0, entry_ = 0, low_ = 0, high_ = 0, exit_ = 0;
};

QFont DefaultChartFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    return font;
}

// The band's brush as the background of its texts (clear: transparent).
void UseBandBrushForText(QPainter& painter, const QBrush& brush, const TGradient& gradient) {
    if (gradient.ColorCount() >= 2 && brush.style() != Qt::NoBrush) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(brush);
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
    }
}

void FillBand(QPainter& painter, const QImage& image, const QBrush& brush,
              const TGradient& gradient) {
    if (brush.style() != Qt::NoBrush) {
        painter.fillRect(image.rect(), brush);
    }
    gradient.Paint(painter, image.width(), image.height());
    UseBandBrushForText(painter, brush, gradient);
}

// Fills a rectangle with an opaque colour. On the plot image (32-bit, no transform, no clip)
// the scanlines are written directly: Qt's per-scanline fill costs far more than the pixels of
// the thousands of one-pixel-wide bars and strokes a dense series makes.
class SolidFiller {
public:
    SolidFiller(QPainter& painter, QImage& image) : painter_(painter), image_(image) {
        direct_ = image.format() == QImage::Format_RGB32 && !painter.hasClipping() &&
                  painter.worldTransform().isIdentity();
        if (direct_) {
            // The raster engine draws at once into the same buffer, so both kinds of drawing
            // keep their order.
            bits_ = image.bits();
            stride_ = image.bytesPerLine();
        }
    }
    void Fill(const QRect& r, const QColor& color) {
        if (!direct_ || color.alpha() != 255) {
            painter_.fillRect(r, color);
            return;
        }
        const QRect c = r.intersected(image_.rect());
        if (c.isEmpty()) {
            return;
        }
        const QRgb value = color.rgb();
        uchar* row = bits_ + static_cast<qsizetype>(c.top()) * stride_;
        for (int y = c.top(); y <= c.bottom(); ++y, row += stride_) {
            auto* line = reinterpret_cast<QRgb*>(row);
            std::fill(line + c.left(), line + c.right() + 1, value);
        }
    }
    bool Direct() const { return direct_; }
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

    // A rectangle given with fractional edges covers the pixels whose centres it contains.
    void Fill(const QRectF& r, const QColor& color) {
        const int left = static_cast<int>(std::ceil(r.left() - 0.5));
        const int top = static_cast<int>(std::ceil(r.top() - 0.5));
        const int right = static_cast<int>(std::ceil(r.right() - 0.5));
        const int bottom = static_cast<int>(std::ceil(r.bottom() - 0.5));
        if (right > left && bottom > top) {
            Fill(QRect(left, top, right - left, bottom - top), color);
        }
    }

private:
    QPainter& painter_;
    QImage& image_;
    bool direct_ = false;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
};

// Draws polylines with a series' pen. Qt strokes a long path with many turns very slowly
// (the joins), so a wide pen draws segment by segment with square caps, which cover the
// corners just as well. With a solid pen, the upright segments of one pixel column merge into
// one rectangle, and so do level segments and the one-pixel steps between neighbouring
// columns; rectangles are filled without any change of the painter's state.
class PenStroker {
public:
    PenStroker(QPainter& painter, SolidFiller& filler)
        : painter_(painter), filler_(filler), pen_(painter.pen()) {
        wide_ = pen_.widthF() > 1.0 && pen_.style() != Qt::NoPen;
        solid_ = pen_.style() == Qt::SolidLine;
        width_ = pen_.widthF();
        ink_ = pen_.color();
        if (wide_) {
            QPen capped = pen_;
            capped.setCapStyle(Qt::SquareCap);
            painter_.setPen(capped);
        }
    }
    ~PenStroker() { painter_.setPen(pen_); }
    PenStroker(const PenStroker&) = delete;
    PenStroker& operator=(const PenStroker&) = delete;

    void Draw(const QPoint* points, size_t count) {
        if (count < 2 || pen_.style() == Qt::NoPen) {
            return;
        }
        if (!wide_) {
            painter_.drawPolyline(points, static_cast<int>(count));
            return;
        }
        if (!solid_) {
            for (size_t i = 1; i < count; ++i) {
                painter_.drawLine(points[i - 1], points[i]);
            }
            return;
        }
        size_t i = 1;
        while (i < count) {
            const QPoint a = points[i - 1];
            const QPoint b = points[i];
            if (a.x() == b.x()) {
                int low = std::min(a.y(), b.y());
                int high = std::max(a.y(), b.y());
                while (i + 1 < count && points[i + 1].x() == a.x()) {
                    ++i;
                    low = std::min(low, points[i].y());
                    high = std::max(high, points[i].y());
                }
                Stroke(a.x(), low, a.x(), high);
            } else if (a.y() == b.y()) {
                Stroke(a.x(), a.y(), b.x(), b.y());
            } else if (std::abs(b.x() - a.x()) == 1) {
                // A step to the next column: each half of the rise in its own column.
                const int middle = (a.y() + b.y()) / 2;
                Stroke(a.x(), a.y(), a.x(), middle);
                Stroke(b.x(), middle, b.x(), b.y());
            } else {
                painter_.drawLine(a, b);
            }
            ++i;
        }
    }
    void Draw(std::initializer_list<QPoint> points) { Draw(points.begin(), points.size()); }

private:
    // The rectangle a square-capped upright or level segment covers.
    void Stroke(int x1, int y1, int x2, int y2) {
        const double half = width_ / 2;
        filler_.Fill(QRectF(std::min(x1, x2) - half, std::min(y1, y2) - half,
                            std::abs(x2 - x1) + width_, std::abs(y2 - y1) + width_),
                     ink_);
    }

    QPainter& painter_;
    SolidFiller& filler_;
    QPen pen_;
    bool wide_ = false;
    bool solid_ = false;
    double width_ = 1.0;
    QColor ink_;
};

} // namespace

QColor ChartQColor(uint32_t value) {
    return ToQColor(value);
}

void TGradient::Set(std::span<const uint32_t> colors) {
    Colors = static_cast<uint8_t>(std::min<size_t>(colors.size(), 6));
    for (size_t i = 0; i < Colors; ++i) {
        Color[i] = colors[i];
    }
}

void TGradient::Paint(QPainter& painter, int width, int height) const {
    const int count = ColorCount();
    if (count == 1) {
        painter.fillRect(0, 0, width, height, ToQColor(Color[0]));
        return;
    }
    FillGradient(painter, 0, 0, width, height, Horizont,
                 std::span<const ColorValue>(Color.data(), static_cast<size_t>(count)));
}

TLumAxis::TLumAxis(const QString& title) : Title(title), Font(DefaultChartFont()) {}

TLumTitle::TLumTitle() : Font(DefaultChartFont()) {}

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

TLumChartPaintBox::TLumChartPaintBox(QWidget* owner) : QWidget(owner) {
    for (auto& s : SeriesList) {
        s = std::make_unique<TSeries>();
    }
    BotAxis.ModeCoordinate = TModeAxis::maReal;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(600, 400);
    ComputeLayout();
    pixelOffsetX_ = layout_.PlotCentreX; // index 0 at the left edge
    FillDemonstrationCurves();
}

TLumChartPaintBox::~TLumChartPaintBox() = default;

void TLumChartPaintBox::FillDemonstrationCurves() {
    // Something to look at before the owner loads data: a sine, a cosine and slow ramps.
    for (int s = 0; s < 6; ++s) {
        TSeries& series = *SeriesList[static_cast<size_t>(s)];
        series.LastIndex = 100;
        for (int i = 0; i <= 100; ++i) {
            series.XValues()[i] = i;
            series.YValues()[i] = s == 0   ? 5.0 * std::sin(i / 10.0)
                                  : s == 1 ? 5.0 * std::cos(i / 10.0)
                                           : (s - 1) * i / 50.0;
        }
    }
}

bool TLumChartPaintBox::LeadSeriesValid() const {
    return LeadSeriesX >= 1 && LeadSeriesX <= 6 && LeadSeriesY >= 1 && LeadSeriesY <= 6;
}

void TLumChartPaintBox::ComputeLayout() {
    const int vbar = ScrollY && ScrollBarV ? ScrollBarV->width() : 0;
    const int hbar = ScrollX && ScrollBarH ? ScrollBarH->height() : 0;
    layout_ = LayoutChart(width(), height(), {MargLeft, MargRight, MargTop, MargBot, BorderWidth},
                          vbar, hbar);
}

void TLumChartPaintBox::ComputeRanges() {
    const TSeries& lx = *SeriesList[LeadSeriesX - 1u];
    const TSeries& ly = *SeriesList[LeadSeriesY - 1u];
    xRange_ = lx.Range();
    yRange_ = ChartYRange(std::span<const double>(ly.YValues(), TSeries::PointCount), xRange_);
    pixelsPerPointX_ = static_cast<double>(layout_.plotWidth) / xRange_ * HorzScale;
    pixelsPerUnitY_ = layout_.plotHeight / yRange_.span() * VertScale;
}

double TLumChartPaintBox::XPixel(double index) const {
    return RoundHalfEven(index * pixelsPerPointX_) - pixelOffsetX_ + layout_.PlotCentreX;
}

double TLumChartPaintBox::YPixel(double value) const {
    return layout_.plotHeight -
           (RoundHalfEven(value * pixelsPerUnitY_) - pixelOffsetY_ + layout_.PlotCentreY);
}

void TLumChartPaintBox::Redraw() {
    if (!LeadSeriesValid()) {
        return;
    }
    ComputeLayout();
    ComputeRanges();
    const ChartLayout& l = layout_;
    auto fit = [](QImage& image, int w, int h) {
        if (image.width() != w || image.height() != h) {
            image = QImage(w, h, QImage::Format_RGB32);
        }
    };
    fit(plotImage_, l.plotWidth, l.plotHeight);
    fit(titleImage_, l.titleWidth, l.titleHeight);
    fit(leftImage_, l.leftWidth, l.leftHeight);
    fit(botImage_, l.botWidth, l.botHeight);
    fit(canvas_, std::max(1, width()), std::max(1, height()));

    {
        QPainter plot(&plotImage_);
        Gradient.Paint(plot, l.plotWidth, l.plotHeight);
    }
    {
        QPainter title(&titleImage_);
        FillBand(title, titleImage_, MTitle.Brush, MTitle.Gradient);
        title.setFont(MTitle.Font);
        title.setPen(MTitle.FontColor);
        title.drawText(titleImage_.rect(), Qt::AlignCenter, MTitle.Title);
    }
    if (FirstSeries) {
        DrawSeries();
        DrawLeftAxis();
        DrawBottomAxis();
    } else {
        DrawLeftAxis();
        DrawBottomAxis();
        DrawSeries();
    }

    QPainter out(&canvas_);
    out.fillRect(canvas_.rect(), palette().window());
    const int b = BorderWidth;
    out.drawImage(MargLeft, MargTop, plotImage_);
    out.drawImage(b, b, titleImage_);
    out.drawImage(b, MargTop, leftImage_);
    out.drawImage(b, MargTop + l.plotHeight, botImage_);
    if (b > 0) {
        QPen frame(BorderColor, b);
        frame.setJoinStyle(Qt::MiterJoin);
        out.setPen(frame);
        out.setBrush(Qt::NoBrush);
        const int inset = b / 2;
        out.drawRect(QRectF(inset, inset, width() - 2 * inset, height() - 2 * inset));
    }
    out.end();
    if (!painting_) {
        update();
    }
}

void TLumChartPaintBox::DrawLeftAxis() {
    const ChartLayout& l = layout_;
    QPainter band(&leftImage_);
    FillBand(band, leftImage_, LeftAxis.Brush, LeftAxis.Gradient);
    band.setFont(LeftAxis.Font);
    band.setPen(LeftAxis.FontColor);
    QPainter plot(&plotImage_);
    const QFontMetrics metrics(LeftAxis.Font);
    const int labelRight = l.leftWidth - 5;

    auto label = [&](double value, int y) {
        const QString text = LeftLabelText(value);
        const int w = metrics.horizontalAdvance(text);
        band.drawText(QRect(labelRight - w, y - metrics.height() / 2, w, metrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    };

    QPen zero = LeftAxis.Pen;
    zero.setWidth(3);
    plot.setPen(zero);
    const int y0 = ClampPixel(YPixel(0));
    plot.drawLine(0, y0, l.plotWidth, y0);
    label(0, y0);

    const double step = ChartTickStep(ResolutionY, pixelsPerUnitY_);
    const double limit = 2 * yRange_.YMax;
    auto tick = [&](double value) {
        const double rounded = RoundHalfEven(value * 1000.0) / 1000.0;
        plot.setPen(rounded != std::trunc(rounded) ? LeftAxis.DPen : LeftAxis.Pen);
        const int y = ClampPixel(YPixel(value));
        plot.drawLine(0, y, l.plotWidth, y);
        label(value, y);
    };
    // The tick count is bounded by the plot's height in steps of 60 pixels; an infinite range
    // (absurd values) draws none rather than looping forever.
    const double count = limit / step;
    if (step > 0 && count < 100000) {
        for (int k = 1; k * step < limit; ++k) {
            tick(k * step);
        }
        for (int k = 1; k * step < limit; ++k) {
            tick(-k * step);
        }
    }

    const QString& title = LeftAxis.Title;
    const int titleWidth = metrics.horizontalAdvance(title);
    band.save();
    band.setBackgroundMode(Qt::TransparentMode);
    band.translate(2, (l.leftHeight + titleWidth) / 2);
    band.rotate(-90);
    band.drawText(0, metrics.ascent(), title);
    band.restore();
}

void TLumChartPaintBox::DrawBottomAxis() {
    const ChartLayout& l = layout_;
    const TSeries& lead = *SeriesList[LeadSeriesX - 1u];
    QPainter band(&botImage_);
    FillBand(band, botImage_, BotAxis.Brush, BotAxis.Gradient);
    band.setFont(BotAxis.Font);
    band.setPen(BotAxis.FontColor);
    QPainter plot(&plotImage_);
    const QFontMetrics metrics(BotAxis.Font);

    QPen origin = BotAxis.Pen;
    origin.setWidth(3);
    plot.setPen(origin);
    const int x0 = ClampPixel(XPixel(0));
    plot.drawLine(x0, 0, x0, l.plotHeight);
    plot.setPen(BotAxis.Pen);

    const double p = pixelsPerPointX_;
    const int shift = BotAxis.MidText ? static_cast<int>(std::trunc(p / 2)) : 0;
    const int range = lead.Range();
    const int step = ChartLabelStep(p);
    const int toBand = MargLeft - BorderWidth;
    const int gridTop = ClampPixel(YPixel(l.plotHeight));
    const int gridBottom = ClampPixel(YPixel(-l.plotHeight));
    if (p > 0) {
        for (int i = 0; i <= range && i < TSeries::PointCount; i += step) {
            const int x = ClampPixel(XPixel(i));
            if (x < -l.plotWidth || x > 2 * l.plotWidth) {
                continue; // far outside: neither its label nor its line can show
            }
            const double value = lead.XValues()[i] * XLabelFactor;
            const bool skip = shift != 0 && (i == range || value == 0.0);
            if (!skip) {
                const QString text =
                    BottomLabelText(BotAxis.ModeCoordinate, value, lead.PointLabel(i));
                const int w = metrics.horizontalAdvance(text);
                band.drawText(x + shift + toBand - w / 2, 5 + metrics.ascent(), text);
            }
            plot.drawLine(x, gridTop, x, gridBottom);
        }
    }

    const int titleWidth = metrics.horizontalAdvance(BotAxis.Title);
    band.drawText((l.botWidth - titleWidth) / 2, l.botHeight - 5 - metrics.descent(),
                  BotAxis.Title);
}

void TLumChartPaintBox::DrawSeries() {
    QPainter plot(&plotImage_);
    for (const auto& series : SeriesList) {
        if (series->Enabled) {
            DrawOneSeries(plot, *series);
        }
    }
}

namespace {

// One pixel column of a bar series: the bar that leaves the column (from x to x2 at top) and
// the bars narrower than a pixel inside it (vertical strokes from the base up to their tops).
struct BarColumn {
    int x, x2, top;
    bool narrow;
    int narrowLow, narrowHigh;
};

// One row of ColumnIntervals: the pixels whose column interval holds the row take the colour.
// Written without branches so that it runs on whole vector registers; built for the wider
// registers too where the processor has them, as this runs for every pixel of the plot.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
void PaintIntervalRow(QRgb* line, const int* low, const int* high, int width, int row,
                      QRgb value) {
    for (int c = 0; c < width; ++c) {
        const QRgb inside =
            static_cast<QRgb>(-static_cast<int>((low[c] <= row) & (row <= high[c])));
        line[c] = (value & inside) | (line[c] & ~inside);
    }
}

// Pixels of one colour gathered per pixel column as one interval of rows each, and painted
// row by row: filling thousands of one-pixel-wide upright strips directly would touch the
// picture column by column, far slower. It serves where each column's pixels are one run: the
// bars (disjoint columns) and their upright strokes (all of which start at the base).
class ColumnIntervals {
public:
    explicit ColumnIntervals(int width)
        : low_(static_cast<size_t>(width), INT_MAX), high_(static_cast<size_t>(width), INT_MIN) {}
    // Columns [left, right) and rows [top, bottom].
    void AddPixels(int left, int right, int top, int bottom) {
        for (int c = std::max(left, 0); c < std::min<int>(right, static_cast<int>(low_.size()));
             ++c) {
            low_[static_cast<size_t>(c)] = std::min(low_[static_cast<size_t>(c)], top);
            high_[static_cast<size_t>(c)] = std::max(high_[static_cast<size_t>(c)], bottom);
        }
    }
    // The pixels of an upright square-capped stroke of the given pen width.
    void AddStroke(int x, int y1, int y2, double penWidth) {
        const double half = penWidth / 2;
        AddPixels(static_cast<int>(std::ceil(x - half - 0.5)),
                  static_cast<int>(std::ceil(x + half - 0.5)),
                  static_cast<int>(std::ceil(std::min(y1, y2) - half - 0.5)),
                  static_cast<int>(std::ceil(std::max(y1, y2) + half - 0.5)) - 1);
    }
    void Paint(SolidFiller& filler, const QColor& color, int height) const {
        const int width = static_cast<int>(low_.size());
        if (width == 0) {
            return;
        }
        const int top = std::max(0, *std::min_element(low_.begin(), low_.end()));
        const int bottom = std::min(height - 1, *std::max_element(high_.begin(), high_.end()));
        if (filler.Direct() && color.alpha() == 255) {
            const QRgb value = color.rgb();
            const int* low = low_.data();
            const int* high = high_.data();
            for (int row = top; row <= bottom; ++row) {
                PaintIntervalRow(filler.Row(row), low, high, width, row, value);
            }
            return;
        }
        for (int row = top; row <= bottom; ++row) {
            int c = 0;
            while (c < width) {
                while (c < width && !Covers(c, row)) {
                    ++c;
                }
                const int start = c;
                while (c < width && Covers(c, row)) {
                    ++c;
                }
                if (c > start) {
                    filler.Fill(QRect(start, row, c - start, 1), color);
                }
            }
        }
    }

private:
    bool Covers(int c, int row) const {
        return low_[static_cast<size_t>(c)] <= row && row <= high_[static_cast<size_t>(c)];
    }
    std::vector<int> low_, high_;
};

// Bars of a series, from index first to last, over a plot of the given layout.
template <typename LastInColumn, typename PixelX, typename PixelY>
void DrawBars(QPainter& painter, SolidFiller& filler, const TSeries& s, const ChartLayout& layout_,
              int first, int last, LastInColumn lastInColumn, PixelX px, PixelY py) {
    const double* y = s.YValues();
    const int base = py(0);
    const int right = layout_.plotWidth + 8 + s.Pen.width();
    std::vector<BarColumn> columns;
    for (int i = first; i < last;) {
        const int x = px(i);
        if (x > right) {
            break;
        }
        const int j = std::min(lastInColumn(i, x), last - 1);
        BarColumn column{x, px(j + 1), py(y[j]), j > i, 0, 0};
        if (column.narrow) {
            double low = 0, high = 0;
            ColumnExtremes(y, i, j - 1, low, high);
            column.narrowLow = std::min(base, py(high));
            column.narrowHigh = std::max(base, py(low));
        }
        columns.push_back(column);
        i = j + 1;
    }
    if (columns.empty()) {
        return;
    }

    // Fills first: no fill covers a pixel that a later outline of the same run leaves alone, so
    // filling every bar before outlining any gives the picture of bar-by-bar drawing.
    if (s.Brush.style() == Qt::SolidPattern && s.Brush.color().alpha() == 255) {
        ColumnIntervals area(layout_.plotWidth);
        for (const BarColumn& c : columns) {
            if (c.x2 != c.x) {
                area.AddPixels(std::min(c.x, c.x2), std::max(c.x, c.x2), std::min(c.top, base),
                               std::max(c.top, base) - 1);
            }
        }
        area.Paint(filler, s.Brush.color(), layout_.plotHeight);
    } else if (s.Brush.style() != Qt::NoBrush) {
        for (const BarColumn& c : columns) {
            if (c.x2 != c.x) {
                painter.fillRect(QRect(std::min(c.x, c.x2), std::min(c.top, base),
                                       std::abs(c.x2 - c.x), std::abs(c.top - base)),
                                 s.Brush);
            }
        }
    }
    if (s.Pen.style() == Qt::NoPen) {
        return;
    }
    PenStroker stroker(painter, filler);
    if (s.Pen.style() != Qt::SolidLine || s.Pen.color().alpha() != 255) {
        for (const BarColumn& c : columns) {
            if (c.narrow) {
                stroker.Draw({{c.x, c.narrowLow}, {c.x, c.narrowHigh}});
            }
            stroker.Draw({{c.x, base}, {c.x, c.top}, {c.x2, c.top}, {c.x2, base}, {c.x, base}});
        }
        return;
    }
    // A solid pen: level strokes go straight in; upright ones are gathered per column.
    const double w = s.Pen.widthF() > 0 ? s.Pen.widthF() : 1.0;
    ColumnIntervals upright(layout_.plotWidth);
    for (const BarColumn& c : columns) {
        if (c.narrow) {
            upright.AddStroke(c.x, c.narrowLow, c.narrowHigh, w);
        }
        upright.AddStroke(c.x, base, c.top, w);
        upright.AddStroke(c.x2, base, c.top, w);
        stroker.Draw({{c.x, c.top}, {c.x2, c.top}});
        stroker.Draw({{c.x2, base}, {c.x, base}});
    }
    upright.Paint(filler, s.Pen.color(), layout_.plotHeight);
}

} // namespace

void TLumChartPaintBox::DrawOneSeries(QPainter& painter, const TSeries& s) {
    const int last = std::min<int>(s.LastIndex, TSeries::PointCount - 1);
    const double* y = s.YValues();
    // XPixel and YPixel, inlined: they run for every column of every series.
    const double ppx = pixelsPerPointX_;
    const double ppy = pixelsPerUnitY_;
    const double shiftX = layout_.PlotCentreX - static_cast<double>(pixelOffsetX_);
    const double shiftY =
        layout_.plotHeight - (layout_.PlotCentreY - static_cast<double>(pixelOffsetY_));
    auto px = [=](int i) {
        return ClampPixel(RoundPixel(i * ppx) + shiftX);
    };
    auto py = [=](double v) {
        return ClampPixel(shiftY - RoundPixel(v * ppy));
    };
    painter.setPen(s.Pen);
    painter.setBrush(s.Brush);
    SolidFiller filler(painter, plotImage_);
    // A plain solid brush fills through the filler; any other brush through the painter.
    const bool plainBrush = s.Brush.style() == Qt::SolidPattern;
    auto fillBrush = [&](const QRect& r) {
        if (plainBrush) {
            filler.Fill(r, s.Brush.color());
        } else {
            painter.fillRect(r, s.Brush);
        }
    };
    const int base = py(0);
    if (!(ppx > 0) || last < 0) {
        return;
    }

    // Abscissas grow with the index, so the points worth drawing form one run of indexes, from
    // the last point left of the plot to the first point right of it; within it, the points
    // of one pixel column form runs found from the scale rather than point by point.
    const int margin = 8 + s.Pen.width();
    const int right = layout_.plotWidth + margin;
    auto lastInColumn = [&](int i, int x) {
        const double estimate = std::floor((x - shiftX + 0.5) / ppx);
        int j = static_cast<int>(
            std::clamp(estimate, static_cast<double>(i), static_cast<double>(last)));
        while (j > i && px(j) > x) {
            --j;
        }
        while (j < last && px(j + 1) == x) {
            ++j;
        }
        return j;
    };
    int first = static_cast<int>(
        std::clamp(std::floor((-margin - shiftX) / ppx) - 1, 0.0, static_cast<double>(last)));
    while (first > 0 && px(first) >= -margin) {
        --first;
    }
    while (first < last && px(first + 1) < -margin) {
        ++first;
    }
    auto extremes = [y](int from, int to, double& low, double& high) {
        ColumnExtremes(y, from, to, low, high);
    };

    if (s.BarInBar) {
        DrawBars(painter, filler, s, layout_, first, last, lastInColumn, px, py);
        return;
    }

    std::vector<QPoint> line;
    line.reserve(static_cast<size_t>(std::min(2 * (last - first) + 2, 8 * right + 16)));
    ColumnPath path(line);
    if (s.BarInLine) {
        // Steps: for each point a level line at the previous value, then up or down to its own.
        const bool fill = s.PaintBrush && s.Brush.style() != Qt::NoBrush;
        int prevX = px(first);
        double previous = y[first];
        path.add(prevX, py(previous));
        for (int i = first + 1; i <= last;) {
            const int x = px(i);
            const int j = lastInColumn(i, x);
            double low = 0, high = 0;
            extremes(i, j, low, high);
            path.add(x, py(previous));
            path.add(x, py(high));
            path.add(x, py(low));
            path.add(x, py(y[j]));
            if (fill && x != prevX) {
                const int prevY = py(previous);
                fillBrush(QRect(std::min(prevX, x), std::min(prevY, base), std::abs(x - prevX),
                                std::abs(prevY - base)));
            }
            prevX = x;
            previous = y[j];
            i = j + 1;
            if (x > right) {
                break;
            }
        }
    } else {
        for (int i = first; i <= last;) {
            const int x = px(i);
            const int j = lastInColumn(i, x);
            double low = 0, high = 0;
            extremes(i, j, low, high);
            path.add(x, py(y[i]));
            path.add(x, py(high));
            path.add(x, py(low));
            path.add(x, py(y[j]));
            i = j + 1;
            if (x > right) {
                break;
            }
        }
    }
    path.flush();
    PenStroker(painter, filler).Draw(line.data(), line.size());
}

void TLumChartPaintBox::Rescale() {
    if (!LeadSeriesValid()) {
        return;
    }
    PlaceScrollBars();
    ComputeLayout();
    ComputeRanges();
    if (ScrollBarV) {
        const ScrollRange r =
            VerticalScrollRange(yRange_.YMin, layout_.plotHeight, layout_.PlotCentreY, VertScale);
        const QSignalBlocker quiet(ScrollBarV);
        ScrollBarV->setRange(r.minimum, r.maximum);
        ScrollBarV->setValue(r.position);
        pixelOffsetY_ = -ScrollBarV->value();
    }
    if (ScrollBarH) {
        const ScrollRange r =
            HorizontalScrollRange(layout_.plotWidth, layout_.PlotCentreX, HorzScale);
        const QSignalBlocker quiet(ScrollBarH);
        ScrollBarH->setRange(r.minimum, r.maximum);
        ScrollBarH->setValue(r.position);
        pixelOffsetX_ = ScrollBarH->value();
    }
    Redraw();
}

void TLumChartPaintBox::AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) {
    ScrollBarH = horizontal;
    ScrollBarV = vertical;
    Rescale();
}

void TLumChartPaintBox::PlaceScrollBars() {
    // The bars are the owner's, siblings of the chart; they follow it on every rescale so that
    // they stay along its edges when the window is resized.
    const int b = BorderWidth;
    const int w = width();
    const int h = height();
    if (ScrollBarH) {
        const int barHeight = ScrollBarH->sizeHint().height();
        ScrollBarH->setGeometry(x() + b, y() + h - b - barHeight - 1, std::max(1, w - 2 * b),
                                barHeight);
        ScrollBarH->setVisible(ScrollX);
        ScrollBarH->raise();
    }
    if (ScrollBarV) {
        const int barWidth = ScrollBarV->sizeHint().width();
        int barHeight = h - 2 * b - MargBot;
        if (ScrollX && ScrollBarH) {
            barHeight -= ScrollBarH->height();
        }
        ScrollBarV->setGeometry(x() + w - b - barWidth - 1, y() + b, barWidth,
                                std::max(1, barHeight));
        ScrollBarV->setVisible(ScrollY);
        ScrollBarV->raise();
    }
}

void TLumChartPaintBox::ScrollBarXChanged() {
    if (ScrollBarH) {
        pixelOffsetX_ = ScrollBarH->value();
    }
    Redraw();
}

void TLumChartPaintBox::ScrollBarYChanged() {
    if (ScrollBarV) {
        pixelOffsetY_ = -ScrollBarV->value();
    }
    Redraw();
}

void TLumChartPaintBox::DragStart(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton) {
        return; // the right button opens the pop-up menu
    }
    dragX_ = x;
    dragY_ = y;
    if (ScrollX && ScrollY) {
        setCursor(Qt::SizeAllCursor);
    } else if (ScrollX) {
        setCursor(Qt::SizeHorCursor);
    } else if (ScrollY) {
        setCursor(Qt::SizeVerCursor);
    }
}

void TLumChartPaintBox::DragMove(Qt::MouseButtons buttons, int x, int y) {
    if (buttons != Qt::LeftButton) {
        return;
    }
    if (ScrollX && ScrollBarH && x != dragX_) {
        ScrollBarH->setValue(ScrollBarH->value() - (x - dragX_));
        dragX_ = x;
    }
    if (ScrollY && ScrollBarV && y != dragY_) {
        ScrollBarV->setValue(ScrollBarV->value() - (y - dragY_));
        dragY_ = y;
    }
}

void TLumChartPaintBox::DragEnd() {
    setCursor(Qt::ArrowCursor);
}

double TLumChartPaintBox::ValueAtX(int x) const {
    if (pixelsPerPointX_ == 0.0) {
        return 0.0;
    }
    return (x + pixelOffsetX_ - layout_.PlotCentreX) / pixelsPerPointX_;
}

double TLumChartPaintBox::ValueAtY(int y) const {
    if (pixelsPerUnitY_ == 0.0) {
        return 0.0;
    }
    return (layout_.plotHeight + pixelOffsetY_ - y - layout_.PlotCentreY) / pixelsPerUnitY_;
}

void TLumChartPaintBox::SetGradient(int count, std::span<const uint32_t> colors) {
    Gradient.Colors = static_cast<uint8_t>(count);
    for (size_t i = 0; i < std::min<size_t>(colors.size(), 6); ++i) {
        Gradient.Color[i] = colors[i];
    }
}

void TLumChartPaintBox::paintEvent(QPaintEvent*) {
    painting_ = true;
    Q_EMIT Paint();
    painting_ = false;
    QPainter painter(this);
    if (canvas_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, canvas_);
}

void TLumChartPaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Q_EMIT Resized();
}

void TLumChartPaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), p.x(), p.y());
}

void TLumChartPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseUp(event->button(), p.x(), p.y());
}

void TLumChartPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMove(event->buttons(), p.x(), p.y());
}

} // namespace analyzer
