#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

namespace analyzer::reliability {

struct KillCampaignOptions {
    QString saverPath; // the save loop program
    int kills = 30;
    uint32_t seed = 1;
    // Each kill is aimed at one of the saves of the loop's first two rounds, chosen at random,
    // and comes at a random moment of it (as long as that save took the last time).
    // The control run: the save loop writes the database in place, without the atomic writer.
    bool plainDatabase = false;
    // Told after every kill (the long run prints a line now and then).
    std::function<void(int kill)> progress;
};

struct KillCampaignResult {
    int kills = 0;
    int midWrite = 0;                     // kills that caught a save half way: a temporary was left
    int newContents = 0;                  // files found in their other variant after a kill
    int maxTemporaries = 0;               // most temporaries found at once after a kill
    int leftoversCleaned = 0;             // temporaries the next start removed
    int tornFiles = 0;                    // files found neither old nor new
    std::map<QString, int> aimedAt;       // kills aimed at each file's save
    std::map<QString, int> caughtHalfWay; // temporaries of each file found after a kill
    double seconds = 0;
    QStringList failures; // empty when every file was whole after every kill
};

// Starts the save loop over and over in one program folder and kills it with SIGKILL at random
// moments (seeded). After every kill each file must hold, byte for byte, its old or its new
// content, at most the one temporary of the save in progress may be left, and the next start
// must remove it. A last start only cleans up, after which no temporary may remain.
KillCampaignResult RunKillCampaign(const KillCampaignOptions& options);

} // namespace analyzer::reliability
