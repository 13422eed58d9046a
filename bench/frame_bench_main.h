// The main() of the benchmarks whose targets are shares of a frame: the Qt application the
// measured code needs, on the offscreen platform unless the caller chose one, and every run
// printed as its share of a 16 ms frame.
#pragma once

#include "frame_ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace analyzer {

// Application: QApplication for windows and controls, QGuiApplication for painting alone.
template <class Application>
int RunFrameBenchmarks(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FrameRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace analyzer
