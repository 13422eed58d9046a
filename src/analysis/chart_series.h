#pragma once

#include "analysis/chart_scale.h"
#include "analysis/indicator_graph.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class QPainter;

namespace analyzer {

enum class TModeSeries { msAuto, msManual };

// One data series of the chart: its arrays are allocated once, at construction, for all 65 537
// points.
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

// Draws the series over the plot as a plain drawing of every point would: a polyline, steps or
// bars, each segment a line of the series' pen on its own, the bars filled and then outlined one
// by one, the area under the steps filled before the steps are drawn. The points that fall into
// one pixel column are drawn as the column's extremes and its entry and exit points, which cover
// the same pixels as all of them.
//
// A dense series is a thousand tall, thin strokes, and the raster engine fills a shape row by
// row, a short span at a time. So the series are drawn on a layer turned on its side, where each
// stroke is a few long spans, and the layer is turned back over the plot at the end.
class SeriesPainter {
public:
    // Draws the enabled series in order over the plot image.
    void Draw(QImage& plot, std::span<const std::unique_ptr<TSeries>> series,
              const ChartScale& scale);

private:
    QImage layer_;
};

// Draws the enabled series in order onto a painter whose origin is the plot's top-left corner, as
// lines and fills of the painter (a printer's or a PDF's stay vector graphics): a polyline, steps
// or bars as SeriesPainter draws them, runs of equal values joined into one line or fill.
void PaintSeriesVector(QPainter& plot, std::span<const std::unique_ptr<TSeries>> series,
                       const ChartScale& scale, int plotWidth);

} // namespace analyzer
