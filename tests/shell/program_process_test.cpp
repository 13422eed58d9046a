// The program as a process: single instance and the read-only folder check.
#include "support/pipe_in_place.h"
#include "support/temp_program_dir.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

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

// A pipe in place of the settings or the port map hung the program before its window (a read
// that waits for a writer); a folder there went unsaid. Each is told now, and the window starts
// with the defaults.
TEST(ProgramProcess, APipeOrAFolderInPlaceOfItsFilesIsToldAndTheWindowStarts) {
    const struct {
        const char* file;
        const char* told;
    } cases[] = {{"Analyzer.ini", "Файл настроек не прочитан: "},
                 {"Analyzer.ports", "Файл Analyzer.ports не прочитан: "}};
    for (const auto& c : cases) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(c.file);
            SCOPED_TRACE(pipe ? "pipe" : "folder");
            test::TempProgramDir dir;
            std::unique_ptr<test::PipeInPlace> fifo;
            if (pipe) {
                fifo = std::make_unique<test::PipeInPlace>(dir.file(QLatin1String(c.file)));
                ASSERT_TRUE(fifo->Created());
            } else {
                ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c.file)));
            }
            QProcess program;
            start(program, dir.path());
            const QString told = QString::fromUtf8(c.told);
            const QString kind = pipe ? QStringLiteral("это не обычный файл, а именованный канал")
                                      : QStringLiteral("это не обычный файл, а папка");
            QString err;
            for (int i = 0; i < 400 && !err.contains(kind) && program.state() == QProcess::Running;
                 ++i) {
                program.waitForReadyRead(50);
                err += QString::fromUtf8(program.readAllStandardError());
            }
            EXPECT_TRUE(err.contains(told) && err.contains(kind)) << err.toStdString();
            EXPECT_EQ(program.state(), QProcess::Running);
            if (fifo) {
                EXPECT_FALSE(fifo->Rescued()) << "the start waited on the pipe";
            }
            program.terminate();
            program.waitForFinished(10000);
        }
    }
}

// The UTF-8 titles (as a window manager reads them) of the program's windows on the screen, once
// there are count of them; empty when they do not appear. Only windows shown count: Qt names a
// window it has just created after the application until it gives it its caption, a moment
// before it shows it.
QStringList Titles(const test::XSession& x, qsizetype count) {
    // A start beside a loaded suite under the sanitizers can take many seconds.
    const int64_t end = test::MonotonicMs() + 60000;
    while (test::MonotonicMs() < end) {
        QStringList titles;
        for (const QString& id :
             x.Run("xdotool", {"search", "--onlyvisible", "--classname", "^analyzer$"})
                 .split('\n', Qt::SkipEmptyParts)) {
            const QString property = x.Run("xprop", {"-id", id, "_NET_WM_NAME"}).trimmed();
            const qsizetype quote = property.indexOf('"');
            titles << (quote < 0 ? property : property.mid(quote + 1).chopped(1));
        }
        if (titles.size() >= count) {
            return titles;
        }
        QThread::msleep(50);
    }
    return {};
}

// What was there when the titles did not come: the program's state and words, and the windows.
std::string Seen(const test::XSession& x, QProcess& program) {
    const QString state = program.state() == QProcess::NotRunning
                              ? QStringLiteral("ended with %1").arg(program.exitCode())
                              : QStringLiteral("running");
    return QStringLiteral("the program %1; its errors: %2; the windows:\n%3")
        .arg(state, QString::fromLocal8Bit(program.readAllStandardError()),
             x.Run("xwininfo", {"-root", "-children"}))
        .toStdString();
}

// Qt appends the application's display name to every title on a real window system; the titles
// must be the captions and nothing more. Checked on an X server: the main window, then the box of a
// second copy, a window of its own.
TEST(ProgramProcess, WindowTitlesOnAnXServerAreExactlyTheCaptions) {
    test::XSession x; // without a window manager: the titles as the program sets them
    if (!x.Start(test::XSession::WindowManager::None)) {
        GTEST_SKIP() << "no X server for the test: " << x.Missing().toStdString();
    }
    test::TempProgramDir dir;
    QProcess first;
    first.setProcessEnvironment(x.Environment());
    first.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_EQ(Titles(x, 1).join(" | ").toStdString(), "Корвален 12.05.17") << Seen(x, first);

    QProcess second;
    second.setProcessEnvironment(x.Environment());
    second.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
    ASSERT_TRUE(second.waitForStarted(10000));
    EXPECT_EQ(Titles(x, 2).join(" | ").toStdString(), "Корвален 12.05.17 | Корвален 12.05.17")
        << Seen(x, second);

    for (QProcess* program : {&second, &first}) {
        program->kill();
        program->waitForFinished(10000);
    }
}

// The placements an independent probe stored, under a real window manager: with a width of 0
// the window was an unmapped pixel (nothing to see, and a second start refused), with a height
// of 0 it was 19 pixels high, with a left of 99999 off the screen. Each is shown, on the screen
// and of a usable size now.
TEST(ProgramProcess, AStoredPlacementShowsTheWindowOnTheScreenUnderAWindowManager) {
    test::XSession x;
    if (!x.Start(test::XSession::WindowManager::Openbox)) {
        GTEST_SKIP() << "no X server with a window manager for the test: "
                     << x.Missing().toStdString();
    }
    const QRect screen(0, 0, 1280, 1024);
    for (const char* settings : {"WINDOWWIDTH=0\n", "WINDOWWIDTH=-300\n", "WINDOWHEIGHT=0\n",
                                 "WINDOWLEFT=99999\n", "WINDOWTOP=-5000\nWINDOWLEFT=-5000\n"}) {
        SCOPED_TRACE(settings);
        test::TempProgramDir dir;
        dir.write("Analyzer.ini", settings);
        QProcess program;
        QProcessEnvironment env = x.Environment();
        env.insert("ANALYZER_UNATTENDED", "1");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        const qulonglong window =
            x.WaitForWindow(QStringLiteral("Корвален 12.05.17"), std::chrono::seconds(10));
        EXPECT_NE(window, 0u) << "no visible window";
        if (window != 0) {
            const QRect inside = x.Geometry(window);
            EXPECT_TRUE(screen.contains(inside)) << inside.x() << "," << inside.y() << " "
                                                 << inside.width() << "x" << inside.height();
            EXPECT_GE(inside.width(), 640);
            EXPECT_GE(inside.height(), 480);
        }
        program.kill();
        program.waitForFinished(10000);
    }
}

} // namespace
} // namespace analyzer
