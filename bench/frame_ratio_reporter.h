// The benchmarks' targets are shares of one 16 ms frame: this reporter prints each run's time
// per iteration as that share, beside Google Benchmark's own table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace analyzer {

constexpr double FrameSeconds = 0.016;

class FrameRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                // CPU time: on a shared machine the wall clock also counts other programs.
                const double cpu = run.cpu_accumulated_time / run.iterations;
                const double wall = run.real_accumulated_time / run.iterations;
                std::printf("%-36s ratio to a 16 ms frame: %.3f (wall clock %.3f)\n",
                            run.benchmark_name().c_str(), cpu / FrameSeconds, wall / FrameSeconds);
            }
        }
    }
};

} // namespace analyzer
