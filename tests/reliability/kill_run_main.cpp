// The long run of the crash-during-save test: the save loop killed with SIGKILL again and again.
//   reliability-kill-run [--kills N] [--seed S] [--control | --companion]
// --control writes the database in place instead of atomically, to show the run catches that.
// --companion kills analyzer-cli download instead, half of the kills as it writes the database.

#include "companion_kills.h"
#include "kill_campaign.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace analyzer::reliability;
    KillCampaignOptions options;
    options.kills = 1000;
    options.saverPath = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("reliability-save-loop"));
    bool companion = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--kills") == 0 && hasValue) {
            options.kills = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--control") == 0) {
            options.plainDatabase = true;
        } else if (std::strcmp(argv[i], "--companion") == 0) {
            companion = true;
        } else {
            std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--control | --companion]\n",
                         argv[0]);
            return 2;
        }
    }
    options.progress = [&](int kill) {
        if (kill % 100 == 0) {
            std::printf("%d kills\n", kill);
            std::fflush(stdout);
        }
    };
    if (companion) {
        CompanionKillOptions run;
        run.kills = options.kills;
        run.seed = options.seed;
        run.progress = options.progress;
        const CompanionKillResult r = RunCompanionKillCampaign(run);
        std::printf("kills of analyzer-cli download: %d (seed %u), %d of them as it wrote\n",
                    r.kills, options.seed, r.aimedAtTheWrite);
        std::printf("caught half way through the write (temporary found): %d\n", r.midWrite);
        std::printf("database files neither old nor new: %d\n", r.tornFiles);
        std::printf("most temporaries at once: %d; removed by the next download: %d\n",
                    r.maxTemporaries, r.leftoversCleaned);
        std::printf("time: %.1f s\n", r.seconds);
        for (const QString& failure : r.failures.mid(0, 20)) {
            std::printf("FAIL %s\n", qUtf8Printable(failure));
        }
        return r.failures.isEmpty() ? 0 : 1;
    }
    const KillCampaignResult r = RunKillCampaign(options);
    std::printf("kills: %d (seed %u)\n", r.kills, options.seed);
    std::printf("caught half way through a save: %d\n", r.midWrite);
    std::printf("files found with their new content: %d\n", r.newContents);
    for (const auto& [file, count] : r.aimedAt) {
        std::printf("  %-16s kills aimed at its save: %4d, temporary found: %4d\n",
                    qUtf8Printable(file), count,
                    r.caughtHalfWay.count(file) != 0 ? r.caughtHalfWay.at(file) : 0);
    }
    std::printf("files neither old nor new: %d\n", r.tornFiles);
    std::printf("most temporaries at once: %d; removed by the next start: %d\n", r.maxTemporaries,
                r.leftoversCleaned);
    std::printf("time: %.1f s\n", r.seconds);
    for (const QString& failure : r.failures.mid(0, 20)) {
        std::printf("FAIL %s\n", qUtf8Printable(failure));
    }
    if (r.failures.size() > 20) {
        std::printf("... %lld failures in all\n", static_cast<long long>(r.failures.size()));
    }
    return r.failures.isEmpty() ? 0 : 1;
}
