// Chart redraw and graph-data building, each reported as a share of one 16 ms frame.
#include "analysis/indicator_graph.h"
#include "analysis/lum_chart_paint_box.h"
#include "frame_bench_main.h"

#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QPen>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace analyzer {

namespace {

// 65 537 noisy points in each enabled series on a 1000 x 600 chart; six series is the worst
// case, two (Series1 and Series2) is the graph window's.
void ChartRedraw(benchmark::State& state, int kind, int seriesCount, bool pipeLook) {
    // Setup stays outside the timed loop, and all six series get points whatever seriesCount is.
    // With seriesCount 2, series 3 to 6 hold data but have Enabled false.
    TLumChartPaintBox chart;
    chart.resize(1000, 600);
    chart.SetGradient(3, std::array<uint32_t, 3>{0x0000FF, 0, 0x008000});
    for (int n = 1; n <= 6; ++n) {
        TSeries& s = chart.Series(n);
        s.Enabled = n <= seriesCount;
        // Kind 1 sets only BarInBar, kind 2 only BarInLine, and kind 0 leaves both off for plain
        // lines.
        s.BarInBar = kind == 1;
        s.BarInLine = kind == 2;
        s.PaintBrush = false;
        if (pipeLook) { // the pipe graph: blue bars without an outline
            s.Pen = QPen(Qt::yellow, 1, Qt::NoPen);
            s.Brush = QBrush(Qt::blue);
        }
        s.LastIndex = 65535;
        for (int i = 0; i < TSeries::PointCount; ++i) {
            s.XValues()[i] = i;
            // The slow wave repeats about every 628 points and the fast one about every 3.7, so
            // neighbouring points differ. Each series stays within n - 1.3 to n + 1.3, so adjacent
            // ones overlap: series 1 spans -0.3 to 2.3, series 2 spans 0.7 to 3.3.
            s.YValues()[i] = n + std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7);
        }
    }
    // Runs once after the last point is stored, so the loop times Redraw alone.
    chart.Rescale();
    for (auto _ : state) {
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Picture().constBits());
    }
}
BENCHMARK_CAPTURE(ChartRedraw, lines_6_series, 0, 6, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartRedraw, outlined_bars_6_series, 1, 6, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartRedraw, steps_6_series, 2, 6, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartRedraw, steps_2_series, 2, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartRedraw, pipe_bars_1_series, 1, 1, true)->Unit(benchmark::kMillisecond);

DateSlot SlotOf(const QDate& d) {
    // The year is kept as an offset from 2000 in one byte, so only 2000 to 2255 survive the cast.
    // 1 March 2003 becomes {3, 3, 1}.
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

// A 16-element plate indicator initialised ten years ago: the longest time graphs.
void BuildGraphData(benchmark::State& state, GraphKind kind) {
    const QDate init(2003, 3, 1);
    IndicatorRecord r;
    r.IdNumber = 4711;
    r.ElementCount = 16;
    r.ElementThickness = 100;
    r.InitDate = SlotOf(init);
    r.DateSlots[0] = r.InitDate;
    // Slots 1 to 14 follow at 260-day steps in rising order. Slot 14 lies 3640 days after the
    // start, on 16 February 2013, still before the 1 June 2013 given in the options.
    for (int k = 1; k <= 14; ++k) {
        r.DateSlots[static_cast<size_t>(k)] = SlotOf(init.addDays(k * 260));
    }
    r.PipeWall = 8.0;
    const GraphOptions options{QDate(2013, 6, 1), kind, true};
    for (auto _ : state) {
        auto data = BuildIndicatorGraphData(r, options);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK_CAPTURE(BuildGraphData, speed, GraphKind::Speed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildGraphData, elements, GraphKind::Elements)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildGraphData, pipe, GraphKind::Pipe)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace analyzer

int main(int argc, char** argv) {
    return analyzer::RunFrameBenchmarks<QApplication>(argc, argv);
}
