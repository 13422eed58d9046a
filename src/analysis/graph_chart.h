#pragma once

#include "analysis/indicator_graph.h"
#include "analysis/lum_chart.h"

namespace analyzer {

// The graph window's chart as designed: fonts, pens, gradients, margins, frame and series
// before any graph is loaded.
void SetGraphChartDesign(LumChart& chart);

// Loads one graph of an indicator into the chart: title, axes, background, series and scales.
void ApplyChartSetup(LumChart& chart, const ChartSetup& setup);

} // namespace analyzer
