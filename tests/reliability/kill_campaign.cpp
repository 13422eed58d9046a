/*
 * Runs a save program again and again in one temporary folder, kills it with SIGKILL and checks
 * what is left on disk. The child reports over a pipe: one byte when it is ready, then one per
 * finished save. RunKillCampaign counts those bytes to reach the chosen save, uses their spacing
 * to pick a moment inside it, kills, and compares the files with their two permitted contents. The
 * folder carries over from one kill to the next, so each start also has to clear the temporaries
 * of the kill before.
 */
#include "kill_campaign.h"

#include "save_loop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace analyzer::reliability {

namespace {

// A pid of -1 means the start failed and there is nothing to reap or close. Otherwise the holder
// must wait for the process and close readyFd, once each.
struct Child {
    pid_t pid = -1;
    int readyFd = -1;
};

// Starts the save loop (or its clean-up only) and waits until it has taken the folder.
Child StartSaver(const QString& saverPath, const QString& programDir, const QString& rootsDir,
                 const char* mode, QString* error) {
    int fds[2];
    // O_CLOEXEC closes both ends on exec; the child lifts it for the write end alone, so the read
    // end stays with the parent.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return {};
    }
    const QByteArray program = QFile::encodeName(saverPath);
    const QByteArray dirArg = QFile::encodeName(programDir);
    const QByteArray rootsArg = QFile::encodeName(rootsDir);
    // The descriptor keeps its number across exec, so passing it as text is enough for the new
    // program to find the pipe.
    const QByteArray fdArg = QByteArray::number(fds[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::fcntl(fds[1], F_SETFD, 0); // the ready pipe survives exec
        std::vector<char*> argv{
            const_cast<char*>(program.constData()), const_cast<char*>(dirArg.constData()),
            const_cast<char*>(rootsArg.constData()), const_cast<char*>(fdArg.constData())};
        if (mode != nullptr) {
            argv.push_back(const_cast<char*>(mode));
        }
        argv.push_back(nullptr);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        *error = QStringLiteral("fork failed");
        return {};
    }
    pollfd ready{fds[0], POLLIN, 0};
    char byte = 0;
    // With the parent's write end closed, a child that dies early, for example with 127 after a
    // failed exec, ends the pipe: poll returns at once and read gives 0, instead of waiting out
    // the 20 seconds.
    if (::poll(&ready, 1, 20000) != 1 || ::read(fds[0], &byte, 1) != 1 || byte != 'R') {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        *error = QStringLiteral("the save loop did not start (status %1)").arg(status);
        return {};
    }
    return {pid, fds[0]};
}

// Waits for the loop to report one finished save.
bool AwaitSave(const Child& child) {
    pollfd ready{child.readyFd, POLLIN, 0};
    char byte = 0;
    // Reports queue in the pipe, so one written before this call is not lost. False means 20
    // seconds of silence, a closed pipe or some other byte.
    return ::poll(&ready, 1, 20000) == 1 && ::read(child.readyFd, &byte, 1) == 1 && byte == 'S';
}

// How a child ended: "" when SIGKILL ended it.
QString KillAndReap(const Child& child) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    // A signal to the parent can interrupt the wait; without the retry, status would stay 0 and
    // the child would not be reaped.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(child.readyFd);
    // The kill does nothing to a child that has already exited: its own status comes back and is
    // reported.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return {};
    }
    return QStringLiteral("the save loop ended by itself with status %1").arg(status);
}

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives this marker, so a lost file is told apart from an empty
    // one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

KillCampaignResult RunKillCampaign(const KillCampaignOptions& options) {
    KillCampaignResult result;
    QElapsedTimer timer;
    timer.start();
    QTemporaryDir work;
    const QString programDir = work.filePath(QStringLiteral("program")) + QLatin1Char('/');
    const QString rootsDir = work.filePath(QStringLiteral("system"));
    QDir().mkpath(programDir);
    PrepareSystemRoots(rootsDir);
    QString error;
    if (!WriteStartingFiles(programDir, rootsDir, &error)) {
        result.failures << error;
        return result;
    }
    // Indexed like AllSavedFiles, as are before and saveUs.
    std::vector<std::array<QByteArray, 2>> variants;
    for (const SavedFile file : AllSavedFiles) {
        variants.push_back({VariantContent(file, 0, rootsDir), VariantContent(file, 1, rootsDir)});
    }
    std::vector<QByteArray> before;
    for (const SavedFile file : AllSavedFiles) {
        before.push_back(ReadWhole(programDir + FileName(file)));
    }

    // The seed fixes the draws, but not the exact kill moments, which also depend on the measured
    // save times.
    std::mt19937 random(options.seed);
    const int saves = static_cast<int>(AllSavedFiles.size());
    // The draw is the number of finished saves to wait for. With four files it runs from 0 to 7,
    // and 5 means the kill is aimed at the sixth save, that of file 5 % 4 = 1.
    std::uniform_int_distribution<int> pickSave(0, 2 * saves - 1);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // How long each file's save took when last seen whole, in microseconds.
    std::vector<int64_t> saveUs(AllSavedFiles.size(), 20000);
    QStringList leftovers; // temporaries of the last kill, which the next start must remove
    for (int kill = 1; kill <= options.kills; ++kill) {
        const Child child =
            StartSaver(options.saverPath, programDir, rootsDir,
                       options.plainDatabase ? "--plain-database" : nullptr, &error);
        if (child.pid < 0) {
            result.failures << QStringLiteral("kill %1: %2").arg(kill).arg(error);
            break;
        }
        // The loop has reported ready by now, so its clean-up must already be done.
        for (const QString& name : leftovers) {
            if (QFile::exists(programDir + name)) {
                result.failures << QStringLiteral("kill %1: %2 was not removed at the start")
                                       .arg(kill)
                                       .arg(name);
            } else {
                ++result.leftoversCleaned;
            }
        }
        // The loop reports each finished save; the kill falls inside the chosen one.
        const int aim = pickSave(random);
        auto last = std::chrono::steady_clock::now();
        for (int done = 0; done < aim; ++done) {
            // If the loop has ended by itself, KillAndReap below reports its status.
            if (!AwaitSave(child)) {
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            saveUs[static_cast<size_t>(done % saves)] =
                std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            last = now;
        }
        // With a last measured time of 8000 and a share of 0.25, the kill comes 2000 microseconds
        // after the previous report.
        const auto within = static_cast<int64_t>(
            share(random) * static_cast<double>(saveUs[static_cast<size_t>(aim % saves)]));
        // Counting from the last report, not from now, keeps the time spent in between from
        // delaying the kill.
        std::this_thread::sleep_until(last + std::chrono::microseconds(within));
        ++result.aimedAt[FileName(AllSavedFiles[static_cast<size_t>(aim % saves)])];
        const QString ended = KillAndReap(child);
        ++result.kills;
        if (!ended.isEmpty()) {
            result.failures << QStringLiteral("kill %1: %2").arg(kill).arg(ended);
            break;
        }
        for (size_t i = 0; i < AllSavedFiles.size(); ++i) {
            const SavedFile file = AllSavedFiles[i];
            const QByteArray now = ReadWhole(programDir + FileName(file));
            // Either variant will do, since the loop may have gone through several saves before
            // the kill.
            if (now != variants[i][0] && now != variants[i][1]) {
                ++result.tornFiles;
                result.failures << QStringLiteral("kill %1: %2 is neither old nor new (%3 bytes)")
                                       .arg(kill)
                                       .arg(FileName(file))
                                       .arg(now.size());
            } else if (now != before[i]) {
                ++result.newContents;
            }
            // The next kill is compared with this state, so a change back to the first variant
            // counts as new content too.
            before[i] = now;
        }
        leftovers = SaveTemporaries(programDir);
        result.maxTemporaries = std::max(result.maxTemporaries, int(leftovers.size()));
        if (!leftovers.isEmpty()) {
            ++result.midWrite;
        }
        for (const QString& name : leftovers) {
            for (const SavedFile file : AllSavedFiles) {
                // Temporaries are named dot, file name, dot, suffix. The second dot keeps a file
                // called Data from matching ".Database.x".
                if (name.startsWith(QLatin1Char('.') + FileName(file) + QLatin1Char('.'))) {
                    ++result.caughtHalfWay[FileName(file)];
                }
            }
        }
        // Each start clears the folder and one save runs at a time, so a second temporary means
        // one outlived its clean-up.
        if (leftovers.size() > 1) {
            result.failures << QStringLiteral("kill %1: temporaries pile up: %2")
                                   .arg(kill)
                                   .arg(leftovers.join(QLatin1Char(' ')));
        }
        if (options.progress) {
            options.progress(kill);
        }
    }

    // The next start removes what the last kill left, and nothing of it stays.
    const Child last = StartSaver(options.saverPath, programDir, rootsDir, "--clean-only", &error);
    if (last.pid < 0) {
        result.failures << error;
    } else {
        // Nothing kills this child: the wait lasts until it ends by itself.
        int status = 0;
        ::waitpid(last.pid, &status, 0);
        ::close(last.readyFd);
        result.leftoversCleaned += static_cast<int>(leftovers.size());
    }
    const QStringList remaining = SaveTemporaries(programDir);
    if (!remaining.isEmpty()) {
        result.failures << QStringLiteral("left at the end: ") + remaining.join(QLatin1Char(' '));
    }
    // The lock file may stay behind; anything else that is not a saved file is a failure. The
    // Hidden filter below is needed to see names that begin with a dot.
    QStringList expected{QStringLiteral("Analyzer.lock")};
    for (const SavedFile file : AllSavedFiles) {
        expected << FileName(file);
    }
    for (const QString& name :
         QDir(programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!expected.contains(name)) {
            result.failures << QStringLiteral("unexpected file in the program folder: ") + name;
        }
    }
    result.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return result;
}

} // namespace analyzer::reliability
