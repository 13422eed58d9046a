// The long soak: a thousand loads from the simulated analyzer with faults at random.
//   reliability-soak [--loads N] [--seed S] [--fault-share F] [--stray-share F]

#include "soak.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the command line into SoakOptions, runs the soak and prints its result. The exit code is 0
// without findings, 1 with findings and 2 for a command line it does not understand.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace analyzer::reliability;
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        // An option that comes last without its value matches no branch and ends in the usage
        // text. The branches step i past the value, so it is not read as an option itself.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--loads") == 0 && hasValue) {
            // Text that is no number gives 0, which leaves only the healthy first load.
            options.loads = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--fault-share") == 0 && hasValue) {
            options.faultShare = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--stray-share") == 0 && hasValue) {
            options.strayShare = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--loads N] [--seed S] [--fault-share F] [--stray-share F]\n",
                         argv[0]);
            return 2;
        }
    }
    // Called after each load but prints at 100, 200 and so on. The flush makes the lines appear at
    // once when the output goes to a file or pipe.
    options.progress = [](int load) {
        if (load % 100 == 0) {
            std::printf("%d loads, resident %ld KiB\n", load, ResidentKiB());
            std::fflush(stdout);
        }
    };
    const SoakResult r = RunSoak(options);
    std::printf("loads: %d (seed %u, fault share %.2f, stray share %.2f): %d loaded, %d failed\n",
                r.loads, options.seed, options.faultShare, options.strayShare, r.succeeded,
                r.failed);
    for (const auto& [fault, count] : r.faults) {
        std::printf("  %s: %d\n", fault.c_str(), count);
    }
    std::printf("resident size: %ld KiB at the start, %ld KiB at the end, %ld KiB at most\n",
                r.residentStartKiB, r.residentEndKiB, r.residentMostKiB);
    std::printf("time: %.1f s\n", r.seconds);
    std::printf("successful loads with another table: %d; findings: %lld\n", r.differing,
                static_cast<long long>(r.failures.size()));
    // Prints at most the first 20; the count above covers them all.
    for (const QString& failure : r.failures.mid(0, 20)) {
        std::printf("FAIL %s\n", qUtf8Printable(failure));
    }
    return r.failures.isEmpty() ? 0 : 1;
}
