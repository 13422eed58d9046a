#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace analyzer::reliability {

struct SoakOptions {
    int loads = 1000;
    uint32_t seed = 1;
    double faultShare = 0.3; // share of the loads that meet a fault on the line
    int indicators = 120;    // in the simulated analyzer
    // Share of the loads before which the simulator sends 1 to 64 bytes unasked, as a late
    // reply or noise would come on a port that stays open (drawn apart from the faults, so the
    // faults of a seed stay the same).
    double strayShare = 0.0;
    std::function<void(int load)> progress;
};

struct SoakResult {
    int loads = 0;
    int succeeded = 0;
    int failed = 0;
    int differing = 0;                 // successful loads that gave another table than the first
    std::map<std::string, int> faults; // how often each fault was injected
    long residentStartKiB = 0;         // after the first, healthy load
    long residentEndKiB = 0;
    long residentMostKiB = 0;
    double seconds = 0;
    QStringList failures; // empty when every load ended as it must
};

// Loads the analyzer into an empty table again and again in one session, with faults on the
// line at random (seeded): every successful load must give the table of the first one, every
// failed load must leave the table empty, and the session must go on without a restart.
SoakResult RunSoak(const SoakOptions& options);

// The resident size of this process.
long ResidentKiB();

} // namespace analyzer::reliability
