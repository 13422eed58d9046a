// The program folder's lock: a holder killed at any step of taking or letting go of it blocks
// nobody, a live holder blocks the window and analyzer-cli download alike, and what the lock of
// earlier versions left behind blocks nothing.
#include "program_processes.h"

#include "app/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace analyzer::reliability {
namespace {

const QString Refused = QStringLiteral("Программа уже запущена!");
const QString CliRefused = QStringLiteral("работает программа");

// Whether the window started in the rig's folder took it (and closes it again).
::testing::AssertionResult WindowTakesTheFolder(const ProgramFolderRig& rig) {
    const std::unique_ptr<QProcess> window = rig.StartWindow();
    if (window->state() != QProcess::Running || !rig.HoldsTheFolder(window->processId())) {
        const ProcessRun run = Finish(*window, 10000);
        return ::testing::AssertionFailure() << "the window did not take the folder: exit "
                                             << run.exitCode << ", " << run.err.toStdString();
    }
    window->terminate();
    Finish(*window, 10000);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DownloadRuns(const ProgramFolderRig& rig) {
    const ProcessRun run = rig.Download();
    if (run.exitCode != 0 || !run.out.contains(QStringLiteral("База данных"))) {
        return ::testing::AssertionFailure()
               << "download: exit " << run.exitCode << ", " << run.err.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Runs the holder to the step; it must die there by SIGKILL.
void KillHolderAt(const ProgramFolderRig& rig, const char* step) {
    QProcess holder;
    holder.start(QStringLiteral(LOCK_HOLDER_PATH), {rig.Dir(), QString::fromLatin1(step)});
    ASSERT_TRUE(holder.waitForFinished(20000)) << step;
    ASSERT_EQ(holder.exitStatus(), QProcess::CrashExit) << step << " exit " << holder.exitCode();
}

TEST(FolderLock, AHolderKilledAtAnyStepBlocksNeitherTheWindowNorTheCompanion) {
    for (const char* step : {"opened", "locked", "verified", "released", "unlinked"}) {
        ProgramFolderRig rig;
        ASSERT_TRUE(rig.Ready());
        KillHolderAt(rig, step);
        EXPECT_TRUE(WindowTakesTheFolder(rig)) << "killed at " << step;
        EXPECT_TRUE(DownloadRuns(rig)) << "killed at " << step;
        SingleInstance next(rig.Dir());
        EXPECT_EQ(next.Acquire(), SingleInstance::Result::Acquired) << "killed at " << step;
    }
}

TEST(FolderLock, ALiveHolderBlocksBothUntilItIsKilled) {
    ProgramFolderRig rig;
    ASSERT_TRUE(rig.Ready());
    QProcess holder;
    holder.start(QStringLiteral(LOCK_HOLDER_PATH), {rig.Dir(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.read(1), "H");

    const std::unique_ptr<QProcess> window = rig.StartWindow();
    const ProcessRun refused = Finish(*window, 20000);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(Refused)) << refused.err.toStdString();
    const ProcessRun download = rig.Download();
    EXPECT_EQ(download.exitCode, 1);
    EXPECT_TRUE(download.err.contains(CliRefused)) << download.err.toStdString();
    EXPECT_FALSE(QFile::exists(rig.File(QStringLiteral("Analyzer.Fbd"))));

    holder.kill(); // SIGKILL: nothing of the holder runs any more
    holder.waitForFinished(10000);
    EXPECT_TRUE(WindowTakesTheFolder(rig));
    EXPECT_TRUE(DownloadRuns(rig));
}

// A copy of the earlier lock killed while it cleared a stale lock left an empty ".rmlock" beside
// a lock file naming a process that is gone; both refused for 30 s then.
TEST(FolderLock, TheLeftoversOfTheEarlierLockBlockNothing) {
    ProgramFolderRig rig;
    ASSERT_TRUE(rig.Ready());
    const auto plant = [&] {
        QFile stale(rig.File(QStringLiteral("Analyzer.lock")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999\nanalyzer\nthis-machine\n");
        stale.close();
        QFile rmlock(rig.File(QStringLiteral("Analyzer.lock.rmlock")));
        ASSERT_TRUE(rmlock.open(QIODevice::WriteOnly));
    };
    plant();
    EXPECT_TRUE(WindowTakesTheFolder(rig));
    EXPECT_FALSE(QFile::exists(rig.File(QStringLiteral("Analyzer.lock.rmlock"))));
    plant();
    EXPECT_TRUE(DownloadRuns(rig));
    EXPECT_FALSE(QFile::exists(rig.File(QStringLiteral("Analyzer.lock.rmlock"))));
}

// Let go cleanly, the folder keeps no lock file.
TEST(FolderLock, ReleasedTheLockFileGoes) {
    ProgramFolderRig rig;
    ASSERT_TRUE(rig.Ready());
    {
        SingleInstance lock(rig.Dir());
        ASSERT_EQ(lock.Acquire(), SingleInstance::Result::Acquired);
        EXPECT_TRUE(QFile::exists(lock.LockPath()));
    }
    EXPECT_FALSE(QFile::exists(rig.File(QStringLiteral("Analyzer.lock"))));
}

} // namespace
} // namespace analyzer::reliability
