#include "app/startup.h"
#include "support/temp_program_dir.h"
#include "util/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace analyzer {
namespace {

TEST(ChooseProgramDir, CommandLineThenExecutableFolderThenUserData) {
    auto writable = [](const QString& folder) {
        return folder == QStringLiteral("/opt/ok");
    };
    // The stub accepts /opt/ok alone, yet /tmp/given and /home/u/data are returned as well: the
    // test of writability decides only whether the executable's folder is used.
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
        // mounted_ tells which change to undo. The object must be declared after the temporary
        // folder it sits in, so that its destructor runs first and the change is undone by then.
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
    // All three objects live in one process, so the refusal of second shows that the lock counts
    // per object and folder, not per process.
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
    // The exit status carries the child's result: 0 means it had the lock when it ended. The
    // waitpid above also makes sure that it is gone before next tries to take over.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(dir.exists("Analyzer.lock"));

    SingleInstance next(dir.path());
    EXPECT_EQ(next.Acquire(), SingleInstance::Result::Acquired);
}

// Saves path in a child process that is killed half way through writing, as a power cut or a
// kill would end it; the temporary file stays behind.
void KillSaveHalfWay(const QString& path) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicWriteOptions options;
        int calls = 0;
        options.write = [&calls](int fd, const void* data, size_t size) -> ssize_t {
            // The first call writes at most 4096 of the 960000 bytes, so the writer has to call
            // again for the rest, and that second call kills the process. SIGKILL cannot be
            // caught, so no cleanup can remove the temporary.
            if (++calls > 1) {
                ::raise(SIGKILL);
            }
            return ::write(fd, data, std::min<size_t>(size, 4096));
        };
        WriteFileAtomically(path, QByteArray(960000, 'x'), nullptr, options);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers need their
    // own check of the leftovers.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

QStringList HiddenFiles(const QString& folder) {
    // Lists visible entries too, as well as folders and links, so a count taken here covers the
    // whole folder.
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RemoveLeftoverTemporaries, OnlyTheProgramsOwnTemporariesAndOnlyWhileHoldingTheFolder) {
    test::TempProgramDir dir;
    const ProgramPaths paths = ProgramPaths::For(dir.file("analyzer"), dir.path(), {});
    for (const QString& file : {paths.DatabasePath, paths.ArchivePath, paths.SettingsPath,
                                paths.PortMapPath, paths.PipeGraphPath}) {
        KillSaveHalfWay(file);
    }
    const QStringList leftovers = HiddenFiles(dir.path());
    ASSERT_EQ(leftovers.size(), 5) << leftovers.join(' ').toStdString();
    for (const QString& name : leftovers) {
        ASSERT_TRUE(name.startsWith('.')) << name.toStdString();
    }

    // What is not a temporary of the program's own files stays.
    const QStringList users = {
        "Analyzer.Fbd",      ".Analyzer.Fbd.keep",  ".Analyzer.Fbd.ab-12c", ".Analyzer.Fbd.abc1234",
        ".notes.txt.Ab12Cd", "Analyzer.Fbd.Ab12Cd", ".Analyzer.Fbdx.Ab12Cd"};
    // Near misses of a temporary's name, which is a dot, the file's name, a dot and six letters or
    // digits: keep is too short, ab-12c has a hyphen, abc1234 is one too long, and the others lack
    // the leading dot or belong to other names.
    for (const QString& name : users) {
        dir.write(name, "the user's");
    }
    // This folder and the link below have fitting names but are not regular files. The link points
    // to the Analyzer.Fbd written above, so a check that followed links would take it for a file.
    QDir(dir.path()).mkdir(".Analyzer.ini.Zz9Yy8");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file("Analyzer.Fbd")).constData(),
                        QFile::encodeName(dir.file(".Analyzer.Fbda.Qq1Ww2")).constData()),
              0);

    // A copy that could not take the folder touches nothing: the temporaries may be the running
    // copy's saves in progress.
    SingleInstance running(dir.path());
    ASSERT_EQ(running.Acquire(), SingleInstance::Result::Acquired);
    SingleInstance refused(dir.path());
    ASSERT_EQ(refused.Acquire(), SingleInstance::Result::HeldByAnother);
    // The refused call has to come first; after the successful one there would be nothing left to
    // show that it held back.
    EXPECT_EQ(RemoveLeftoverTemporaries(paths, refused), 0);
    for (const QString& name : leftovers) {
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    }

    EXPECT_EQ(RemoveLeftoverTemporaries(paths, running), 5);
    for (const QString& name : leftovers) {
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    }
    for (const QString& name : users) {
        EXPECT_EQ(dir.read(name), "the user's") << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.file(".Analyzer.ini.Zz9Yy8")).isDir());
    EXPECT_TRUE(QFileInfo(dir.file(".Analyzer.Fbda.Qq1Ww2")).isSymLink());
}

TEST(RemoveLeftoverTemporaries, TheProgramClearsThemAtStart) {
    test::TempProgramDir dir;
    const ProgramPaths paths = ProgramPaths::For(dir.file("analyzer"), dir.path(), {});
    KillSaveHalfWay(paths.DatabasePath);
    const QStringList leftovers = HiddenFiles(dir.path());
    ASSERT_EQ(leftovers.size(), 1);
    dir.write(".Analyzer.Fbd.keep", "the user's");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ANALYZER_UNATTENDED", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 400 && dir.exists(leftovers[0]); ++i) {
        QThread::msleep(25);
    }
    // The next temporary may be written only after this: one created while the program was still
    // clearing could be removed by the first copy, and the check below would blame the second.
    EXPECT_FALSE(dir.exists(leftovers[0]));
    EXPECT_EQ(dir.read(".Analyzer.Fbd.keep"), "the user's");

    // A second copy is refused before it looks: the running copy's save in progress stays.
    dir.write(".Analyzer.ini.Ab12Cd", "being saved");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(dir.exists(".Analyzer.ini.Ab12Cd"));

    program.terminate();
    program.waitForFinished(10000);
}

// The core file limit as /proc/self/limits shows it: "0 0" for soft and hard.
bool CoreLimitIsZero(const char* limits) {
    const char* line = std::strstr(limits, "Max core file size");
    if (line == nullptr) {
        return false;
    }
    unsigned long soft = 1;
    unsigned long hard = 1;
    return std::sscanf(line + std::strlen("Max core file size"), "%lu %lu", &soft, &hard) == 2 &&
           soft == 0 && hard == 0;
}

// The access codes are typed into the program: once it has started, no core file can be written
// of it, and the process is not dumpable (its memory is no other process's of the user to read).
TEST(DisableCoreDumps, NoCoreFileAndTheProcessNotDumpable) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // System calls only: the child of a process with threads.
        const bool set = DisableCoreDumps();
        char limits[8192] = {};
        const int fd = ::open("/proc/self/limits", O_RDONLY);
        const ssize_t n = fd >= 0 ? ::read(fd, limits, sizeof limits - 1) : -1;
        const bool core = n > 0 && CoreLimitIsZero(limits);
        const bool dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0;
        ::_exit(set ? (core ? (dumpable ? 3 : 0) : 2) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused, 2: core limit not 0, 3: still dumpable";
}

TEST(DisableCoreDumps, TheProgramTurnsThemOffAtItsStart) {
    test::TempProgramDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ANALYZER_UNATTENDED", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 400 && !dir.exists("Analyzer.lock"); ++i) {
        QThread::msleep(25);
    }
    QFile limits(QStringLiteral("/proc/%1/limits").arg(program.processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CoreLimitIsZero(limits.readAll().constData()));
    program.terminate();
    program.waitForFinished(10000);
}

} // namespace
} // namespace analyzer
