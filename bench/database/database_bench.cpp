// Speed of the database's frequent whole-table work, as a share of a 16 ms frame:
// RefreshTable of 5000 records (target 0.1), merging 500 analyzer records into 5000 rows
// (target 0.1), loading plus saving the database file without fsync (target 1), and merging
// another computer's 5000 records into 5000 rows (no target; it runs once per file chosen).
#include "database/analyzer_load.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "database/record_merge.h"
#include "shell/session.h"
#include "util/atomic_file.h"
#include "util/quiet_operator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace analyzer {
namespace {

constexpr double FrameSeconds = 0.016;

// Fills slot 0 with the initialisation date and then one slot a year for each corroded element:
// corroded = 3 gives {11, 3, 1}, {12, 3, 1} and {13, 3, 1} in slots 1 to 3. The caller must keep
// corroded below the number of date slots.
IndicatorRecord recordFor(uint32_t number, int corroded) {
    IndicatorRecord r;
    r.IdNumber = number;
    r.MadeDate = {10, 1, 15};
    r.ElementCount = 11;
    r.InitDate = {10, 2, 1};
    r.DateSlots[0] = r.InitDate;
    for (int k = 1; k <= corroded; ++k) {
        r.DateSlots[static_cast<size_t>(k)] = {static_cast<uint8_t>(10 + k), 3, 1};
    }
    r.SetInfoTextBytes("колодец у насосной станции");
    r.PipeWall = 8.5;
    return r;
}

struct BenchSession {
    QuietOperator op;
    SystemClock clock;
    QTemporaryDir dir;
    // Built from op, clock and dir, so it must be declared after them. Reverse destruction also
    // ends the session before the temporary folder is removed.
    Session session{
        op, clock,
        ProgramPaths::For(dir.filePath(QStringLiteral("analyzer")), dir.path(), QString())};

    BenchSession() {
        op.answer = DialogResult::Yes;
        // Numbers spread so that the ordering has real work to do.
        for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
            // The modulus is prime and larger than the row count, so no number repeats, and the +
            // 1 keeps 0 out. Row 126 gets 997795 and row 127 wraps round to 5731.
            const auto number = static_cast<uint32_t>((row * 7919) % 999983 + 1);
            // The remainder runs from 0 to 10, so slots up to index 10 are filled, matching the 11
            // elements of each record.
            session.database.IndicatorBase[row] = recordFor(number, row % 11);
        }
    }
};

// Call it after the loop, when the iteration count is final. Only the time gathered in spent
// counts: 32 ms over 10 iterations is 3.2 ms each, a frame_ratio of 0.2.
void reportFrameShare(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double perRun =
        std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["frame_ratio"] = perRun / FrameSeconds;
}

void BM_RefreshTable5000(benchmark::State& state) {
    BenchSession b;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RefreshTable(b.session.ForDatabase());
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(b.session.database.RowMap.data());
    }
    reportFrameShare(state, spent);
}
BENCHMARK(BM_RefreshTable5000)->Unit(benchmark::kMillisecond);

void BM_Merge500Into5000(benchmark::State& state) {
    BenchSession b;
    // 500 records the table already holds, each as new as the table's copy: every one is
    // compared with all 5000 rows and copied over its own.
    std::vector<IndicatorRecord> staging;
    for (int k = 0; k < 500; ++k) {
        const int row = 1 + k * 10;
        IndicatorRecord r = b.session.database.IndicatorBase[row];
        r.InfoLength = 0;
        staging.push_back(r);
    }
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        auto copy = staging;
        const auto start = std::chrono::steady_clock::now();
        MergeStagingRecords(b.session.ForDatabase(), copy);
        spent += std::chrono::steady_clock::now() - start;
    }
    reportFrameShare(state, spent);
}
BENCHMARK(BM_Merge500Into5000)->Unit(benchmark::kMillisecond);

// Another computer's table: every record known here, half of them read again later with one
// date more and another text, so that each meets its row, half replace it and half conflict.
void BM_MergeFile5000Into5000(benchmark::State& state) {
    BenchSession b;
    std::vector<IndicatorRecord> file;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        IndicatorRecord r = b.session.database.IndicatorBase[row];
        if (row % 2 == 0 && r.ElementCount > 1) {
            r.DateSlots[10] = {20, 1, 1};
            r.SetInfoTextBytes("колодец у насосной станции, задвижка");
        }
        file.push_back(r);
    }
    class TakeTheirs final : public MergeDecider {
        ConflictAnswer DecideConflict(const MergeConflict&) override {
            return ConflictAnswer::TakeTheirsForAll;
        }
    } decider;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        IndicatorBase copy = b.session.database.IndicatorBase;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MergeRecords(copy, file, decider));
        spent += std::chrono::steady_clock::now() - start;
    }
    reportFrameShare(state, spent);
}
BENCHMARK(BM_MergeFile5000Into5000)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveDatabaseFile(benchmark::State& state) {
    BenchSession b;
    const QString path = b.session.paths.DatabasePath;
    AtomicWriteOptions noSync;
    noSync.sync = false;
    // The loop begins with a read, so the file has to exist first. A failure here ends the
    // benchmark before any iteration.
    if (!WriteFileAtomically(path, DatabaseFileBytes(b.session.database.IndicatorBase), nullptr,
                             noSync)) {
        state.SkipWithError("cannot write the database file");
        return;
    }
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The table read here is the one written next, so each pass works on the file the previous
        // pass left.
        const auto read = ReadDatabaseFile(path, b.session.database.IndicatorBase);
        const bool written = WriteFileAtomically(
            path, DatabaseFileBytes(b.session.database.IndicatorBase), nullptr, noSync);
        spent += std::chrono::steady_clock::now() - start;
        // Checked after the clock has stopped. Returning here also skips reportFrameShare, so a
        // failed run shows no ratio.
        if (!read.complete || !written) {
            state.SkipWithError("database file round trip failed");
            return;
        }
    }
    reportFrameShare(state, spent);
}
BENCHMARK(BM_LoadAndSaveDatabaseFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace analyzer

// No Qt application object is created here, so the code timed above has to work without one.
BENCHMARK_MAIN();
