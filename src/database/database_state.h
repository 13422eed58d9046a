#pragma once

#include "database/indicator_record.h"
#include "util/atomic_file.h"

#include <array>

namespace analyzer {

class MainTableObserver;

// What the last merge of records read from the analyzer did, counted by table row.
struct MergeCounts {
    int added = 0;          // new indicators, each in an empty row
    int updated = 0;        // rows that took the analyzer's record and changed
    int unchanged = 0;      // rows that took the analyzer's record, which was the same
    int outdated = 0;       // rows whose dates the analyzer's copy lacked: kept as they were
    int analyzerFixed = 0;  // of those, the analyzer's copy rewritten from the row
    int analyzerFailed = 0; // of those, the rewriting failed
    int skipped = 0;        // records left out because the table was full
};

// What the indicator database keeps between operations.
struct DatabaseState {
    analyzer::IndicatorBase IndicatorBase;
    // Grid row 1..5000 -> the IndicatorBase row shown there, 0 for none; rebuilt by RefreshTable.
    std::array<int, analyzer::IndicatorBase::RowCount + 1> RowMap{};
    int SelectedRow = 0; // IndicatorBase row of the grid line last selected or clicked
    bool DatabaseLoaded = false;
    bool UnsavedAnalyzerData = false;
    MainTableObserver* MainTable = nullptr;  // the table on screen, told of refreshes
    AtomicWriteOptions DatabaseWriteOptions; // how the database files reach the disk
    MergeCounts LastMerge;                   // of the last load from the analyzer
};

} // namespace analyzer
