#pragma once

#include "report/report_content.h"

#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace analyzer {

class LumChart;

// The size of the report's distribution charts in the chart's own pixels.
inline const QSize HistogramPixels(460, 230);

// The titles of a distribution chart: its band, the value axis and the bottom axis.
struct HistogramTitles {
    QString title;
    QString left;
    QString bottom;
};

// Gives a chart of this size in pixels the design and the bars of a distribution: the
// chart's own drawing on a light ground for paper, its value scale fitted to the tallest bar.
void SetUpHistogramChart(LumChart& chart, QSize size, const std::vector<HistogramBin>& bins,
                         const HistogramTitles& titles);

// The chart as SetUpHistogramChart designs it, drawn onto the painter from (0, 0) in chart
// pixels, with each bar's count above it.
void PaintHistogram(QPainter& p, QSize size, const std::vector<HistogramBin>& bins,
                    const HistogramTitles& titles);

} // namespace analyzer
