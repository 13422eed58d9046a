#include "report/report_histogram.h"

#include "analysis/lum_chart.h"
#include "report/histogram_scale.h"

#include <QPainter>

#include <algorithm>

namespace analyzer {

namespace {

// The series that carries no bars, only the value that sets the ordinate range.
constexpr int ScaleSeries = 2;

} // namespace

void SetUpHistogramChart(LumChart& chart, QSize size, const std::vector<HistogramBin>& bins,
                         const HistogramTitles& titles) {
    QFont axisFont(QStringLiteral("Liberation Sans"));
    axisFont.setPixelSize(12);
    for (TLumAxis* axis : {&chart.LeftAxis, &chart.BotAxis}) {
        axis->Font = axisFont;
        axis->FontColor = Qt::black;
        axis->Brush = Qt::NoBrush;
        axis->Pen = QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::SolidLine);
        axis->DPen = QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine);
        axis->Gradient.Set(std::array<ColorValue, 1>{clWhite});
    }
    chart.LeftAxis.Title = titles.left;
    chart.BotAxis.Title = titles.bottom;
    chart.BotAxis.ModeCoordinate = TModeAxis::maLabel;
    chart.BotAxis.MidText = true;
    QFont titleFont = axisFont;
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    chart.MTitle.Title = titles.title;
    chart.MTitle.Font = titleFont;
    chart.MTitle.FontColor = QColor(0x1A, 0x3C, 0x6E);
    chart.MTitle.Gradient.Set(std::array<ColorValue, 1>{ColorValueFromRgb(0xEE, 0xF2, 0xF7)});
    chart.Gradient.Set(std::array<ColorValue, 2>{clWhite, ColorValueFromRgb(0xF2, 0xF2, 0xF2)});
    chart.BorderColor = QColor(0x90, 0x90, 0x90);
    chart.BorderWidth = 1;
    chart.MargLeft = 56;
    chart.MargTop = 28;
    chart.MargBot = 42;
    chart.ResolutionY = 1.0;
    chart.FirstSeries = false;
    for (int n = 2; n <= 6; ++n) {
        chart.Series(n).Enabled = false;
    }
    TSeries& bars = chart.Series1();
    bars.Enabled = true;
    bars.BarInBar = true;
    bars.Brush = QBrush(QColor(0x46, 0x82, 0xB4));
    bars.Pen = QPen(QColor(0x1A, 0x3C, 0x6E), 1);
    const int count = static_cast<int>(bins.size());
    int tallest = 0;
    for (int i = 0; i <= count; ++i) {
        const int value = i < count ? bins[static_cast<size_t>(i)].count : 0;
        tallest = std::max(tallest, value);
        bars.XValues()[i] = i + 1; // never 0: a zero label is left out
        bars.YValues()[i] = value;
        bars.SetPointLabel(i, i < count ? bins[static_cast<size_t>(i)].label : QString());
    }
    bars.LastIndex = static_cast<uint16_t>(count);

    // The bars' own range would end a tenth above the tallest bar, under its count and often
    // below the grid line that would cover it: a hidden series sets a range that holds both.
    const ChartLayout layout = LayoutChart(
        size.width(), size.height(),
        {chart.MargLeft, chart.MargRight, chart.MargTop, chart.MargBot, chart.BorderWidth}, 0, 0);
    const HistogramScale scale = FitHistogramScale(tallest, layout.plotHeight);
    TSeries& range = chart.Series(ScaleSeries);
    for (int i = 0; i <= count; ++i) {
        range.YValues()[i] = i == 0 ? scale.leadValue : 0.0;
    }
    range.LastIndex = static_cast<uint16_t>(count);
    chart.LeadSeriesY = ScaleSeries;
}

void PaintHistogram(QPainter& p, QSize size, const std::vector<HistogramBin>& bins,
                    const HistogramTitles& titles) {
    LumChart chart;
    SetUpHistogramChart(chart, size, bins, titles);
    chart.PaintOn(p, size);

    // The counts above the bars, in the chart's own coordinates.
    const ChartScale& scale = chart.Scale();
    p.save();
    p.translate(chart.MargLeft, chart.MargTop);
    p.setClipRect(0, 0, chart.Layout().plotWidth, chart.Layout().plotHeight);
    QFont countFont(QStringLiteral("Liberation Sans"));
    countFont.setPixelSize(11);
    p.setFont(countFont);
    p.setPen(Qt::black);
    const int count = static_cast<int>(bins.size());
    for (int i = 0; i < count; ++i) {
        const int value = bins[static_cast<size_t>(i)].count;
        if (value == 0) {
            continue;
        }
        const double left = scale.PointX(i);
        const double right = scale.PointX(i + 1);
        const double top = scale.ValueY(value);
        p.drawText(QRectF(left, top - 16, right - left, 15), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(value));
    }
    p.restore();
}

} // namespace analyzer
