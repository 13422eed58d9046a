#pragma once

#include "database/indicator_record.h"
#include "database/record_merge.h"
#include "util/atomic_file.h"

#include <array>

namespace analyzer {

class MainTableObserver;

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
