#pragma once

#include "database/indicator_record.h"
#include "link/analyzer_link.h"
#include "shell/program_paths.h"
#include "shell/program_settings.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/operator.h"

#include <array>

namespace analyzer {

class MainTableObserver;

// The state the whole program shares, owned by the main window and handed to every window and
// operation explicitly. Tests build a fresh one per test.
class Session {
public:
    Session(Operator& op, Clock& clock, ProgramPaths paths)
        : op(op), clock(clock), paths(std::move(paths)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Operator& op;
    Clock& clock;
    ProgramPaths paths;
    ProgramSettings settings;

    // Analyzer link state: LinkError, ReplyBuffer, the found port, the progress mode, the port.
    AnalyzerLink link{op, clock, settings, paths.PortMapPath};

    // Indicator database state.
    analyzer::IndicatorBase IndicatorBase;
    // Grid row 1..5000 -> the IndicatorBase row shown there, 0 for none; rebuilt by RefreshTable.
    std::array<int, analyzer::IndicatorBase::RowCount + 1> RowMap{};
    int SelectedRow = 0; // IndicatorBase row of the grid line last selected or clicked
    bool DatabaseLoaded = false;
    bool UnsavedAnalyzerData = false;
    MainTableObserver* MainTable = nullptr;  // the table on screen, told of refreshes
    AtomicWriteOptions DatabaseWriteOptions; // how the database files reach the disk

    // Corrosion analysis state: the graph shown next (0 speed, 1 elements, 2 pipe); it keeps
    // its value between graphs. The virtual-speed option is ProgramSettings::FlagVirtualSpeed.
    int GraphKind = 0;

    // Service state.
    bool ServiceAccessGranted = false;
};

} // namespace analyzer
