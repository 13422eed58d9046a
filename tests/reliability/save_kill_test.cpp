#include "companion_kills.h"
#include "kill_campaign.h"
#include "save_loop.h"

#include "app/program_paths.h"
#include "app/startup.h"
#include "support/temp_program_dir.h"

#include <gtest/gtest.h>

namespace analyzer::reliability {
namespace {

// A few dozen kills of the save loop; the long run (reliability-kill-run) makes a thousand.
TEST(CrashDuringSave, EveryFileIsItsOldOrNewContentAfterEachKill) {
    KillCampaignOptions options;
    options.saverPath = QStringLiteral(RELIABILITY_SAVE_LOOP);
    options.kills = 30;
    options.seed = 15;
    const KillCampaignResult result = RunKillCampaign(options);
    EXPECT_TRUE(result.failures.isEmpty()) << qPrintable(result.failures.join(QLatin1Char('\n')));
    EXPECT_EQ(result.kills, 30);
    // The loop got to save between the kills, so the kills met files being replaced.
    EXPECT_GT(result.newContents, 0);
}

// A picture saved into the program folder and killed half way left its temporary there for
// good: the start now removes it with the program's own, and leaves pictures and look-alikes.
TEST(CrashDuringSave, TheStartRemovesTheTemporaryOfAPictureSavedInTheProgramFolder) {
    test::TempProgramDir dir;
    const QStringList leftovers{".12345_Speed.jpg.iRgopB", ".777_Tube.JPG.a1B2c3",
                                ".plan.jpeg.Zz9Yy8"};
    const QStringList kept{"12345_Speed.jpg", ".12345_Speed.jpg.keep", ".notes.txt.a1B2c3",
                           ".jpg.a1B2c3", ".x.jpg.a1B2c"};
    for (const QString& name : leftovers + kept) {
        dir.write(name, "bytes");
    }
    SingleInstance instance(dir.path());
    ASSERT_EQ(instance.Acquire(), SingleInstance::Result::Acquired);
    EXPECT_EQ(RemoveLeftoverTemporaries(ProgramPaths::For(dir.file("analyzer"), dir.path(), {}),
                                        instance),
              3);
    for (const QString& name : leftovers) {
        EXPECT_FALSE(dir.exists(name)) << qPrintable(name);
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(dir.exists(name)) << qPrintable(name);
    }
}

// analyzer-cli download killed again and again, half of the kills the moment it starts writing
// the database: the file stays whole, and the next download leaves no temporary behind (227
// kills once left 75 of them, 60 MB, that later downloads kept). The long run:
// reliability-kill-run --companion.
TEST(CrashDuringSave, KilledDownloadsLeaveNoTemporaryAfterTheNextRun) {
    CompanionKillOptions options;
    options.kills = 12;
    options.seed = 15;
    const CompanionKillResult result = RunCompanionKillCampaign(options);
    EXPECT_TRUE(result.failures.isEmpty()) << qPrintable(result.failures.join(QLatin1Char('\n')));
    EXPECT_EQ(result.kills, 12);
    EXPECT_EQ(result.tornFiles, 0);
    // Some kills did catch a write half way, so there were temporaries to remove.
    EXPECT_GT(result.midWrite, 0);
    EXPECT_EQ(result.leftoversCleaned, result.midWrite);
}

} // namespace
} // namespace analyzer::reliability
