#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace analyzer::reliability {

struct CompanionKillOptions {
    int kills = 20;
    uint32_t seed = 1;
    // Told after every kill (the long run prints a line now and then).
    std::function<void(int kill)> progress;
};

struct CompanionKillResult {
    int kills = 0;
    int aimedAtTheWrite = 0; // kills made the moment the download's temporary appeared
    int midWrite = 0;        // kills after which a temporary was found
    int tornFiles = 0;       // database files found neither old nor new
    int maxTemporaries = 0;  // most temporaries found at once after a kill
    int leftoversCleaned = 0;
    double seconds = 0;
    QStringList failures;
};

// Kills analyzer-cli download with SIGKILL again and again (seeded): every other kill at a
// random moment of the run, the others the moment its temporary appears, half way through
// writing the database. After each kill the database must be byte for byte its old or its new
// content and at most the one temporary of the run killed may be there; the next download, run
// to its end, must leave no temporary at all.
CompanionKillResult RunCompanionKillCampaign(const CompanionKillOptions& options);

} // namespace analyzer::reliability
