// The report of a full database of 5000 indicators and an indicator's card: the time of their
// figures and of their pages, the pages' time also given per page ("per_page", seconds).
#include "frame_bench_main.h"
#include "report/report_content.h"
#include "report/report_pages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace analyzer {

namespace {

DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

// 5000 plate indicators, each with some of its ten elements corroded and a text.
const IndicatorBase& FullDatabase() {
    static const IndicatorBase base = [] {
        IndicatorBase b;
        const QDate init(2015, 3, 1);
        for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
            IndicatorRecord& r = b[row];
            r.IdNumber = 10000 + static_cast<uint32_t>(row) * 3;
            r.MadeDate = SlotOf(init.addDays(-20));
            r.ElementCount = 11;
            r.ElementThickness = 100;
            r.InitDate = r.DateSlots[0] = SlotOf(init);
            for (int k = 1; k <= row % 11; ++k) {
                r.DateSlots[static_cast<size_t>(k)] = SlotOf(init.addDays(k * (100 + row % 90)));
            }
            r.AnalyzerNumber = 100000 + static_cast<uint32_t>(row % 4);
            r.SetInfoTextBytes(
                QStringLiteral("Участок %1, колодец %2").arg(row / 50).arg(row).toUtf8());
        }
        return b;
    }();
    return base;
}

const ReportOptions Options{QDate(2027, 1, 2), false};

void DatabaseReportFigures(benchmark::State& state) {
    for (auto _ : state) {
        DatabaseReport report =
            BuildDatabaseReport(FullDatabase(), ProgramSettings{}, Options, QStringLiteral("b"));
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(DatabaseReportFigures)->Unit(benchmark::kMillisecond);

template <typename Paint>
void PdfPages(benchmark::State& state, Paint paint) {
    int pages = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout());
        writer.setResolution(600);
        pages = paint(writer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.counters["pages"] = pages;
    state.counters["per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DatabaseReportPages(benchmark::State& state) {
    const DatabaseReport report =
        BuildDatabaseReport(FullDatabase(), ProgramSettings{}, Options, QStringLiteral("b"));
    PdfPages(state, [&](QPdfWriter& writer) { return PaintDatabaseReport(writer, report); });
}
BENCHMARK(DatabaseReportPages)->Unit(benchmark::kMillisecond);

void IndicatorCardPages(benchmark::State& state) {
    const std::vector<IndicatorCard> cards{BuildIndicatorCard(FullDatabase()[10], Options)};
    PdfPages(state, [&](QPdfWriter& writer) { return PaintIndicatorCards(writer, cards); });
}
BENCHMARK(IndicatorCardPages)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace analyzer

int main(int argc, char** argv) {
    return analyzer::RunFrameBenchmarks<QGuiApplication>(argc, argv);
}
