#pragma once

namespace analyzer {

// What the corrosion analysis keeps between graphs.
struct AnalysisState {
    // The graph shown next (GraphKind: 0 speed, 1 elements, 2 pipe); it keeps its value between
    // graphs. The virtual-speed option is ProgramSettings::FlagVirtualSpeed.
    int GraphKind = 0;
};

} // namespace analyzer
