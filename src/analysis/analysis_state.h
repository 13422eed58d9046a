#pragma once

#include "analysis/graph_kind.h"

namespace analyzer {

// What the corrosion analysis keeps between graphs.
struct AnalysisState {
    // The graph shown next; it keeps its value between graphs. The virtual-speed option is
    // ProgramSettings::FlagVirtualSpeed.
    analyzer::GraphKind GraphKind = analyzer::GraphKind::Speed;
};

} // namespace analyzer
