// The database file and its archive as the program reads them: every record read back byte for
// byte, then the main table's texts and colours and the graph data of every row read.

#include "analysis/chart_scale.h"
#include "analysis/indicator_graph.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "fuzz_support.h"
#include "shell/session.h"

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
    static int filledRows = 0; // rows the last input replaced

    // The bytes go through the rows reader that the file reader hands the file's bytes to;
    // the file itself adds only its own errors, which the file tests cover. Only the rows the
    // last input filled are emptied again: the other rows of the table are empty already.
    IndicatorBase& base = session.database.IndicatorBase;
    for (int row = 1; row <= filledRows; ++row) {
        base[row] = IndicatorRecord{};
    }
    const int rowsRead = ReadDatabaseRows({data, size}, base);
    filledRows = rowsRead;
    FUZZ_CHECK(rowsRead ==
               static_cast<int>(std::min<size_t>(size, DatabaseFileSize) / IndicatorRecord::Size));
    // Saving what was read writes the same bytes, row by row as the file image is made.
    for (int row = 1; row <= rowsRead; ++row) {
        const IndicatorRecord::Bytes written = base[row].ToBytesLE();
        FUZZ_CHECK(std::memcmp(written.data(), data + static_cast<size_t>(row - 1) * written.size(),
                               written.size()) == 0);
    }

    RefreshTable(session.ForDatabase());
    const int shown = std::min(rowsRead + 1, GridRowCount);
    for (int gridRow = 1; gridRow <= shown; ++gridRow) {
        for (int column = 0; column < GridColumnCount; ++column) {
            CellText(session.ForDatabase(), gridRow, column);
        }
        SelectionStatus(session.ForDatabase(), gridRow);
        OpensRecordMenu(session.ForDatabase(), gridRow);
    }
    // The graph of one row: its data and texts take longer to build than all the table's cells,
    // and a person opens one graph at a time. The bytes past the last whole record choose the
    // row and the graph: mostly the speed graph, one time in eight the element or pipe graph,
    // which has a point for every day the record spans (up to 65535).
    for (int row = 1; row <= rowsRead; ++row) {
        const IndicatorRecord& record = base[row];
        RowIsConsistent(record);
        ProcessPercent(record);
        RowBackground(session.settings, RowShadeOf(record));
        record.InfoText();
    }
    if (rowsRead > 0) {
        const size_t tail = size % IndicatorRecord::Size;
        const GraphKind kind = tail % 16 < 14    ? GraphKind::Speed
                               : tail % 16 == 14 ? GraphKind::Elements
                                                 : GraphKind::Pipe;
        const IndicatorRecord& record =
            base[static_cast<int>(tail / 32 % static_cast<size_t>(rowsRead)) + 1];
        const IndicatorGraphData graph =
            BuildIndicatorGraphData(record, {clock.localDate(), kind, tail / 16 % 2 != 0});
        if (graph.shown) {
            DrawGraphData(graph);
        }
    }
    return 0;
}
