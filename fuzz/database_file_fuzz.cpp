// The database file and its archive as the program reads them: every record read back byte for
// byte, then the main table's texts and colours and the graph data of every row read.

#include "analysis/chart_scale.h"
#include "analysis/indicator_graph.h"
#include "app/session.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "fuzz_support.h"

#include <cstring>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

// Runs the scale and label functions over both series and drops their results: nothing is compared
// here, so only a crash or a failure inside them ends the run.
void DrawGraphData(const IndicatorGraphData& data) {
    for (const SeriesPoints* series : {&data.chart.Series1, &data.chart.Series2}) {
        const int range = ChartXRange(false, 0, series->LastIndex);
        const OrdinateRange y = ChartYRange(series->YValues, range);
        ChartTickStep(data.chart.ResolutionY.value_or(1.0), 300.0 / y.span());
        // An empty range would divide by zero, so it takes a step of 1.0; a range of 200 gives 600
        // / 200 = 3.0.
        ChartLabelStep(range > 0 ? 600.0 / range : 1.0);
        const size_t points = std::min<size_t>(series->XValues.size(), 20);
        for (size_t i = 0; i < points; ++i) {
            BottomLabelText(data.chart.BotAxisMode, series->XValues[i] * data.chart.XLabelFactor,
                            QString());
            // The loop is bounded by the X values, so a shorter list of Y values is filled up with
            // 0.0.
            LeftLabelText(series->YValues.size() > i ? series->YValues[i] : 0.0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentOperator op;
    static FuzzClock clock;
    static Session session(op, clock,
                           ProgramPaths::For(ScratchDir() + "analyzer", ScratchDir(), {}));
    const QString path = session.paths.DatabasePath;
    WriteScratchFile(path, {data, size});

    IndicatorBase& base = session.database.IndicatorBase;
    // The session is static and serves every input of the process. Without this, rows of an
    // earlier, longer input could remain behind a shorter one and spoil the comparison below.
    base.Clear();
    const DatabaseReadResult read = ReadDatabaseFile(path, base);
    // Only whole records count, and bytes past DatabaseFileSize are ignored: an input one byte
    // short of two records must give one row.
    FUZZ_CHECK(read.rowsRead ==
               static_cast<int>(std::min<size_t>(size, DatabaseFileSize) / IndicatorRecord::Size));
    FUZZ_CHECK(read.complete == (size >= static_cast<size_t>(DatabaseFileSize)));
    FUZZ_CHECK(read.complete || !read.error.isEmpty());
    // Saving what was read writes the same bytes.
    const QByteArray written = DatabaseFileBytes(base);
    // The comparison covers the whole records read; the bytes of a cut-off last record are left
    // out.
    const size_t readBytes = static_cast<size_t>(read.rowsRead) * IndicatorRecord::Size;
    FUZZ_CHECK(std::memcmp(written.constData(), data, readBytes) == 0);

    RefreshTable(session);
    // Goes one grid row past the number of rows read, up to the end of the grid, so an input
    // without a single whole record still exercises one grid row.
    const int shown = std::min(read.rowsRead + 1, GridRowCount);
    for (int gridRow = 1; gridRow <= shown; ++gridRow) {
        for (int column = 0; column < GridColumnCount; ++column) {
            CellText(session, gridRow, column);
        }
        SelectionStatus(session, gridRow);
        OpensRecordMenu(session, gridRow);
    }
    // Records are numbered from 1, so the last row read is included. Each one is tried with three
    // kinds of graph and both speed settings, six graphs in all.
    for (int row = 1; row <= read.rowsRead; ++row) {
        const IndicatorRecord& record = base[row];
        RowIsConsistent(record);
        ProcessPercent(record);
        RowBackground(session.settings, RowShadeOf(record));
        record.InfoText();
        for (const GraphKind kind : {GraphKind::Speed, GraphKind::Elements, GraphKind::Pipe}) {
            for (const bool virtualSpeed : {false, true}) {
                // The clock's date is fixed, so an input builds the same graphs on whatever day it
                // is run again.
                const IndicatorGraphData graph =
                    BuildIndicatorGraphData(record, {clock.localDate(), kind, virtualSpeed});
                if (graph.shown) {
                    DrawGraphData(graph);
                }
            }
        }
    }
    return 0;
}
