#include "app/startup.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace analyzer {
namespace {

TEST(ChooseProgramDir, CommandLineThenExecutableFolderThenUserData) {
    auto writable = [](const QString& folder) {
        return folder == QStringLiteral("/opt/ok");
    };
    EXPECT_EQ(ChooseProgramDir("/opt/ok", "/tmp/given", "/home/u/data", writable), "/tmp/given");
    EXPECT_EQ(ChooseProgramDir("/opt/ok", "", "/home/u/data", writable), "/opt/ok");
    EXPECT_EQ(ChooseProgramDir("/usr/bin", "", "/home/u/data", writable), "/home/u/data");
}

TEST(ChooseProgramDir, ARelativeCommandLineFolderBecomesAbsolute) {
    const QString chosen = ChooseProgramDir("/opt", "data", "/home", IsFolderWritable);
    EXPECT_TRUE(QDir::isAbsolutePath(chosen));
    EXPECT_TRUE(chosen.endsWith("/data"));
}

// A read-only program folder, made the way the current user can: a read-only mount for root
// (who may write anywhere else), file modes for everybody else.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        const QByteArray native = QFile::encodeName(path);
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", native.constData(), "tmpfs", MS_RDONLY, "size=16k") == 0;
            usable_ = mounted_;
        } else {
            usable_ = ::chmod(native.constData(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder() {
        const QByteArray native = QFile::encodeName(path_);
        if (mounted_) {
            ::umount(native.constData());
        } else {
            ::chmod(native.constData(), 0755);
        }
    }
    bool usable() const { return usable_; }

private:
    QString path_;
    bool mounted_ = false;
    bool usable_ = false;
};

TEST(ProgramFilesWritable, FolderAndExistingFiles) {
    test::TempProgramDir dir;
    const auto paths = ProgramPaths::For(dir.file("analyzer"), dir.path(), "");
    EXPECT_TRUE(ProgramFilesWritable(paths));
    EXPECT_TRUE(IsFolderWritable(dir.path()));

    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.file("locked");
    ReadOnlyFolder readOnly(locked);
    if (!readOnly.usable()) {
        GTEST_SKIP() << "cannot make a read-only folder here";
    }
    EXPECT_FALSE(IsFolderWritable(locked));
    EXPECT_FALSE(ProgramFilesWritable(ProgramPaths::For(locked + "/analyzer", locked, "")));
    auto writable = [](const QString& f) {
        return IsFolderWritable(f);
    };
    EXPECT_EQ(ChooseProgramDir(locked, "", "/elsewhere", writable), "/elsewhere");
    // No lock can be made there, which is not another copy running.
    EXPECT_EQ(SingleInstance(locked).Acquire(), SingleInstance::Result::CannotCreate);
}

TEST(SingleInstance, OneHolderPerFolder) {
    test::TempProgramDir one;
    test::TempProgramDir two;
    SingleInstance first(one.path());
    SingleInstance second(one.path());
    SingleInstance other(two.path());
    using Result = SingleInstance::Result;
    EXPECT_EQ(first.Acquire(), Result::Acquired);
    EXPECT_EQ(second.Acquire(), Result::HeldByAnother);
    EXPECT_EQ(other.Acquire(), Result::Acquired);
}

TEST(SingleInstance, TakesOverTheLockOfACrashedCopy) {
    test::TempProgramDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance crashed(dir.path());
        // Ends without releasing the lock.
        ::_exit(crashed.Acquire() == SingleInstance::Result::Acquired ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(dir.exists("Analyzer.lock"));

    SingleInstance next(dir.path());
    EXPECT_EQ(next.Acquire(), SingleInstance::Result::Acquired);
}

} // namespace
} // namespace analyzer
