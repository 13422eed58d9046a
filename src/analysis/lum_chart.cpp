#include "analysis/lum_chart.h"

#include "util/number_text.h"
#include "widgets/gradient.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analyzer {

namespace {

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

void FillBand(QPainter& painter, int width, int height, const QBrush& brush,
              const TGradient& gradient) {
    if (brush.style() != Qt::NoBrush) {
        painter.fillRect(0, 0, width, height, brush);
    }
    gradient.Paint(painter, width, height);
    UseBandBrushForText(painter, brush, gradient);
}

// A font given in points, turned into the pixels a screen of 96 dots per inch shows: on a
// printer a point is the printer's, and the chart's texts must keep their size to its lines.
QFont InChartPixels(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font;
    }
    QFont pixels = font;
    pixels.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return pixels;
}

} // namespace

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

LumChart::LumChart() {
    for (auto& s : SeriesList) {
        s = std::make_unique<TSeries>();
    }
    BotAxis.ModeCoordinate = TModeAxis::maReal;
    FillDemonstrationCurves();
}

LumChart::~LumChart() = default;

void LumChart::FillDemonstrationCurves() {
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

bool LumChart::LeadSeriesValid() const {
    return LeadSeriesX >= 1 && LeadSeriesX <= 6 && LeadSeriesY >= 1 && LeadSeriesY <= 6;
}

void LumChart::SetGradient(int count, std::span<const uint32_t> colors) {
    Gradient.Colors = static_cast<uint8_t>(count);
    for (size_t i = 0; i < std::min<size_t>(colors.size(), 6); ++i) {
        Gradient.Color[i] = colors[i];
    }
}

void LumChart::ComputeLayout(int width, int height, int vertBarWidth, int horzBarHeight) {
    layout_ = LayoutChart(width, height, {MargLeft, MargRight, MargTop, MargBot, BorderWidth},
                          vertBarWidth, horzBarHeight);
    scale_.PlotCentreX = layout_.PlotCentreX;
    scale_.PlotCentreY = layout_.PlotCentreY;
    scale_.PlotHeight = layout_.plotHeight;
}

void LumChart::ComputeRanges() {
    const TSeries& lx = *SeriesList[LeadSeriesX - 1u];
    const TSeries& ly = *SeriesList[LeadSeriesY - 1u];
    xRange_ = lx.Range();
    yRange_ = ChartYRange(std::span<const double>(ly.YValues(), TSeries::PointCount), xRange_);
    scale_.PixelsPerPointX = static_cast<double>(layout_.plotWidth) / xRange_ * HorzScale;
    scale_.PixelsPerUnitY = layout_.plotHeight / yRange_.span() * VertScale;
}

ScrollRange LumChart::VerticalRange() const {
    return VerticalScrollRange(yRange_.YMin, layout_.plotHeight, layout_.PlotCentreY, VertScale);
}

ScrollRange LumChart::HorizontalRange() const {
    return HorizontalScrollRange(layout_.plotWidth, layout_.PlotCentreX, HorzScale);
}

void LumChart::HomeScroll() {
    // A scroll bar keeps its position within its range.
    const ScrollRange v = VerticalRange();
    const ScrollRange h = HorizontalRange();
    scale_.PixelOffsetY = -std::clamp(v.position, v.minimum, std::max(v.minimum, v.maximum));
    scale_.PixelOffsetX = std::clamp(h.position, h.minimum, std::max(h.minimum, h.maximum));
}

void LumChart::PaintPlotBackground(QPainter& plot) const {
    Gradient.Paint(plot, layout_.plotWidth, layout_.plotHeight);
}

void LumChart::PaintTitleBand(QPainter& band) const {
    FillBand(band, layout_.titleWidth, layout_.titleHeight, MTitle.Brush, MTitle.Gradient);
    band.setFont(MTitle.Font);
    band.setPen(MTitle.FontColor);
    band.drawText(QRect(0, 0, layout_.titleWidth, layout_.titleHeight), Qt::AlignCenter,
                  MTitle.Title);
}

namespace {

// The values of the value axis's grid lines above and below the zero line.
template <typename Visit>
void ForEachLeftTick(double resolution, const ChartScale& scale, double yMax, Visit visit) {
    const double step = ChartTickStep(resolution, scale.PixelsPerUnitY);
    const double limit = 2 * yMax;
    // The tick count is bounded by the plot's height in steps of 60 pixels; an infinite range
    // (absurd values) draws none rather than looping forever.
    const double count = limit / step;
    if (step > 0 && count < 100000) {
        for (int k = 1; k * step < limit; ++k) {
            visit(k * step);
        }
        for (int k = 1; k * step < limit; ++k) {
            visit(-k * step);
        }
    }
}

} // namespace

void LumChart::PaintLeftGrid(QPainter& plot) const {
    QPen zero = LeftAxis.Pen;
    zero.setWidth(3);
    plot.setPen(zero);
    const int y0 = scale_.ValueY(0);
    plot.drawLine(0, y0, layout_.plotWidth, y0);
    ForEachLeftTick(ResolutionY, scale_, yRange_.YMax, [&](double value) {
        const double rounded = RoundHalfEven(value * 1000.0) / 1000.0;
        plot.setPen(rounded != std::trunc(rounded) ? LeftAxis.DPen : LeftAxis.Pen);
        const int y = scale_.ValueY(value);
        plot.drawLine(0, y, layout_.plotWidth, y);
    });
}

void LumChart::PaintLeftBand(QPainter& band) const {
    const ChartLayout& l = layout_;
    FillBand(band, l.leftWidth, l.leftHeight, LeftAxis.Brush, LeftAxis.Gradient);
    band.setFont(LeftAxis.Font);
    band.setPen(LeftAxis.FontColor);
    const QFontMetrics metrics(LeftAxis.Font);
    const int labelRight = l.leftWidth - 5;
    auto label = [&](double value) {
        const int y = scale_.ValueY(value);
        if (y + metrics.height() < 0 || y - metrics.height() > l.leftHeight) {
            return; // beyond the band: clipped on screen, and no text of a printed page
        }
        const QString text = LeftLabelText(value);
        const int w = metrics.horizontalAdvance(text);
        band.drawText(QRect(labelRight - w, y - metrics.height() / 2, w, metrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    };
    label(0);
    ForEachLeftTick(ResolutionY, scale_, yRange_.YMax, label);

    const QString& title = LeftAxis.Title;
    const int titleWidth = metrics.horizontalAdvance(title);
    band.save();
    band.setBackgroundMode(Qt::TransparentMode);
    band.translate(2, (l.leftHeight + titleWidth) / 2);
    band.rotate(-90);
    band.drawText(0, metrics.ascent(), title);
    band.restore();
}

namespace {

// The points of the index axis that get a grid line and a label, with their pixel column.
template <typename Visit>
void ForEachBottomIndex(const TSeries& lead, const ChartScale& scale, int plotWidth, Visit visit) {
    const double p = scale.PixelsPerPointX;
    if (!(p > 0)) {
        return;
    }
    const int range = lead.Range();
    const int step = ChartLabelStep(p);
    for (int i = 0; i <= range && i < TSeries::PointCount; i += step) {
        const int x = scale.PointX(i);
        if (x < -plotWidth || x > 2 * plotWidth) {
            continue; // far outside: neither its label nor its line can show
        }
        visit(i, x);
    }
}

} // namespace

void LumChart::PaintBottomGrid(QPainter& plot) const {
    const ChartLayout& l = layout_;
    QPen origin = BotAxis.Pen;
    origin.setWidth(3);
    plot.setPen(origin);
    const int x0 = scale_.PointX(0);
    plot.drawLine(x0, 0, x0, l.plotHeight);
    plot.setPen(BotAxis.Pen);
    const int gridTop = scale_.ValueY(l.plotHeight);
    const int gridBottom = scale_.ValueY(-l.plotHeight);
    ForEachBottomIndex(*SeriesList[LeadSeriesX - 1u], scale_, l.plotWidth,
                       [&](int, int x) { plot.drawLine(x, gridTop, x, gridBottom); });
}

void LumChart::PaintBottomBand(QPainter& band) const {
    const ChartLayout& l = layout_;
    const TSeries& lead = *SeriesList[LeadSeriesX - 1u];
    FillBand(band, l.botWidth, l.botHeight, BotAxis.Brush, BotAxis.Gradient);
    band.setFont(BotAxis.Font);
    band.setPen(BotAxis.FontColor);
    const QFontMetrics metrics(BotAxis.Font);
    const int shift =
        BotAxis.MidText ? static_cast<int>(std::trunc(scale_.PixelsPerPointX / 2)) : 0;
    const int range = lead.Range();
    const int toBand = MargLeft - BorderWidth;
    ForEachBottomIndex(lead, scale_, l.plotWidth, [&](int i, int x) {
        const double value = lead.XValues()[i] * XLabelFactor;
        if (shift != 0 && (i == range || value == 0.0)) {
            return;
        }
        const QString text = BottomLabelText(BotAxis.ModeCoordinate, value, lead.PointLabel(i));
        const int w = metrics.horizontalAdvance(text);
        const int left = x + shift + toBand - w / 2;
        if (left + w < 0 || left > l.botWidth) {
            return; // beyond the band
        }
        band.drawText(left, 5 + metrics.ascent(), text);
    });
    const int titleWidth = metrics.horizontalAdvance(BotAxis.Title);
    band.drawText((l.botWidth - titleWidth) / 2, l.botHeight - 5 - metrics.descent(),
                  BotAxis.Title);
}

void LumChart::PaintFrame(QPainter& painter, int width, int height) const {
    const int b = BorderWidth;
    if (b <= 0) {
        return;
    }
    QPen frame(BorderColor, b);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    const int inset = b / 2;
    painter.drawRect(QRectF(inset, inset, width - 2 * inset, height - 2 * inset));
}

void LumChart::PaintOn(QPainter& painter, QSize size) {
    if (!LeadSeriesValid()) {
        return;
    }
    const int w = std::max(1, size.width());
    const int h = std::max(1, size.height());
    ComputeLayout(w, h, 0, 0);
    ComputeRanges();
    HomeScroll();

    const std::array<QFont*, 3> fonts{&LeftAxis.Font, &BotAxis.Font, &MTitle.Font};
    std::array<QFont, 3> saved;
    for (size_t i = 0; i < fonts.size(); ++i) {
        saved[i] = *fonts[i];
        *fonts[i] = InChartPixels(*fonts[i]);
    }

    const ChartLayout& l = layout_;
    const int b = BorderWidth;
    // Each part at its place, clipped to its size as its image clips it on screen.
    auto part = [&painter](int x, int y, int width, int height, auto paint) {
        painter.save();
        painter.translate(x, y);
        painter.setClipRect(0, 0, width, height, Qt::IntersectClip);
        paint();
        painter.restore();
    };
    painter.save();
    painter.fillRect(0, 0, w, h, Qt::white);
    part(MargLeft, MargTop, l.plotWidth, l.plotHeight, [&] {
        PaintPlotBackground(painter);
        auto series = [&] {
            PaintSeriesVector(painter, SeriesList, scale_, l.plotWidth);
        };
        if (FirstSeries) {
            series();
        }
        PaintLeftGrid(painter);
        PaintBottomGrid(painter);
        if (!FirstSeries) {
            series();
        }
    });
    part(b, b, l.titleWidth, l.titleHeight, [&] { PaintTitleBand(painter); });
    part(b, MargTop, l.leftWidth, l.leftHeight, [&] { PaintLeftBand(painter); });
    part(b, MargTop + l.plotHeight, l.botWidth, l.botHeight, [&] { PaintBottomBand(painter); });
    PaintFrame(painter, w, h);
    painter.restore();

    for (size_t i = 0; i < fonts.size(); ++i) {
        *fonts[i] = saved[i];
    }
}

} // namespace analyzer
