// The memory windows' work, each as a share of one 16 ms frame: building the dump text
// (target 0.25), from the end of the 32768-byte reply to the dump window shown with its text
// (target 3), filling the whole memory map (target 1).
#include "frame_bench_main.h"
#include "link/analyzer_link.h"
#include "memory/dump_window.h"
#include "memory/memory_dump.h"
#include "memory/memory_map_window.h"
#include "memory/memory_state.h"
#include "memory/read_record_window.h"
#include "util/clock.h"
#include "util/operator.h"
#include "util/quiet_operator.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <random>

namespace analyzer {

namespace {

// A memory of noise: every byte value, letters of every code page half included.
MemoryImage noisyMemory() {
    MemoryImage image{};
    std::mt19937 dice(2012);
    for (auto& byte : image) {
        byte = static_cast<uint8_t>(dice());
    }
    return image;
}

void BuildDump(benchmark::State& state, DumpBase base) {
    const MemoryImage image = noisyMemory();
    for (auto _ : state) {
        QString text = BuildDumpText(image, base);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK_CAPTURE(BuildDump, hexadecimal, DumpBase::Hexadecimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildDump, decimal, DumpBase::Decimal)->Unit(benchmark::kMillisecond);

// What follows the last byte of command 5: the window takes the image, builds and sets its
// text, and is painted on the screen.
void ReplyToDumpShown(benchmark::State& state) {
    MemoryState memory;
    TDumpInfo dump(memory, nullptr);
    const MemoryImage reply = noisyMemory();
    for (auto _ : state) {
        dump.PrepareForRead();
        dump.ShowMemory(reply);
        dump.show();
        dump.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        dump.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ReplyToDumpShown)->Unit(benchmark::kMillisecond);

// The map of a full analyzer: 500 used pages, every other one with an activated element, each
// cell painted and its number listed.
void FillWholeMap(benchmark::State& state) {
    QuietOperator op;
    op.answer = DialogResult::None;
    SystemClock clock;
    ProgramSettings settings;
    AnalyzerLink link(op, clock, settings, QString());
    MemoryState memory;
    TReadRec readRec(link, op, clock, nullptr);
    TFmap map(memory.Map, link, op, clock, readRec, nullptr);
    RecordArea area{};
    for (int page = 0; page < RecordPageCount; ++page) {
        const auto at = static_cast<size_t>(page * RecordPageSize);
        const int idNumber = page + 1; // never 0, which would make the page free
        area[at + PageOffset::IdNumber + 1] = static_cast<uint8_t>(idNumber >> 8);
        area[at + PageOffset::IdNumber + 2] = static_cast<uint8_t>(idNumber);
        area[at + 3] = static_cast<uint8_t>(page % 2 * 21);
    }
    map.show();
    QApplication::processEvents();
    for (auto _ : state) {
        map.ShowRecordArea(area);
        QApplication::processEvents();
    }
}
BENCHMARK(FillWholeMap)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace analyzer

int main(int argc, char** argv) {
    return analyzer::RunFrameBenchmarks<QApplication>(argc, argv);
}
