// The program as a process: single instance and the read-only folder check.
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace analyzer {
namespace {

QProcessEnvironment unattendedEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ANALYZER_UNATTENDED", "1");
    return env;
}

void start(QProcess& process, const QString& programDir) {
    process.setProcessEnvironment(unattendedEnvironment());
    process.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", programDir});
    ASSERT_TRUE(process.waitForStarted(10000));
}

TEST(ProgramProcess, ASecondCopyInTheSameFolderIsRefused) {
    test::TempProgramDir dir;
    test::TempProgramDir otherDir;
    QProcess first;
    start(first, dir.path());
    // The first copy holds its lock once its window is up.
    for (int i = 0; i < 200 && !dir.exists("Analyzer.lock"); ++i) {
        QThread::msleep(25);
    }
    ASSERT_TRUE(dir.exists("Analyzer.lock"));

    QProcess second;
    start(second, dir.path());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                    .contains(QStringLiteral("Программа уже запущена!")));

    // Another folder is another program.
    QProcess third;
    start(third, otherDir.path());
    EXPECT_FALSE(third.waitForFinished(1500));
    third.terminate();
    third.waitForFinished(10000);

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(10000);
}

TEST(ProgramProcess, AReadOnlyProgramFolderEndsTheProgram) {
    test::TempProgramDir dir;
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.file("locked");
    const QByteArray native = QFile::encodeName(locked);
    bool mounted = false;
    if (::geteuid() == 0) {
        mounted = ::mount("tmpfs", native.constData(), "tmpfs", MS_RDONLY, "size=16k") == 0;
        if (!mounted) {
            GTEST_SKIP() << "cannot mount a read-only folder here";
        }
    } else {
        ASSERT_EQ(::chmod(native.constData(), 0555), 0);
    }

    QProcess program;
    start(program, locked);
    const bool finished = program.waitForFinished(20000);
    if (mounted) {
        ::umount(native.constData());
    } else {
        ::chmod(native.constData(), 0755);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError())
                    .contains(QStringLiteral("Файлы имеют атрибуты \"Только для чтения\".$ Работа "
                                             "программы завершается.")));
}

} // namespace
} // namespace analyzer
