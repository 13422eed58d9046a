#include "companion_kills.h"

#include "program_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace analyzer::reliability {

namespace {

constexpr uint32_t FirstSerial = 100123;
constexpr uint32_t SecondSerial = 200456;

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".Analyzer.Fbd.*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// Watches a folder for a new file whose name starts with the prefix.
class CreationWatch {
public:
    CreationWatch(const QString& folder, QByteArray prefix) : prefix_(std::move(prefix)) {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0) {
            ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE);
        }
    }
    ~CreationWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;

    // True as soon as such a file appears; false when timeoutMs pass first.
    bool Await(int timeoutMs) const {
        QElapsedTimer waited;
        waited.start();
        alignas(inotify_event) char buffer[4096];
        while (waited.elapsed() < timeoutMs) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 10) != 1) {
                continue;
            }
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).startsWith(prefix_)) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_ = -1;
    QByteArray prefix_;
};

} // namespace

CompanionKillResult RunCompanionKillCampaign(const CompanionKillOptions& options) {
    CompanionKillResult result;
    QElapsedTimer timer;
    timer.start();
    ProgramFolderRig rig;
    if (!rig.Ready()) {
        result.failures << QStringLiteral("the simulated analyzer did not start");
        return result;
    }
    const QString database = rig.File(QStringLiteral("Analyzer.Fbd"));

    // The two contents a download gives, by the analyzer it reads: the serial number goes into
    // every row, so each run changes the file and writes it.
    std::array<QByteArray, 2> variants;
    int64_t healthyMs = 0;
    const auto healthy = [&](uint32_t serial, QString* failure) {
        rig.device.SetSerialNumber(serial);
        QElapsedTimer took;
        took.start();
        const ProcessRun run = rig.Download();
        healthyMs = std::max<int64_t>(healthyMs, took.elapsed());
        if (run.exitCode != 0) {
            *failure = QStringLiteral("a download that was not killed failed: ") + run.err;
        }
        return ReadWhole(database);
    };
    QString failure;
    variants[0] = healthy(FirstSerial, &failure);
    variants[1] = healthy(SecondSerial, &failure);
    if (healthy(FirstSerial, &failure) != variants[0] || variants[0] == variants[1]) {
        failure = QStringLiteral("the downloads do not alternate between two contents");
    }
    if (!failure.isEmpty()) {
        result.failures << failure;
        return result;
    }
    QByteArray before = variants[0];
    const auto other = [&](const QByteArray& now) {
        return now == variants[0] ? 1 : 0;
    };

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int64_t> moment(0, healthyMs * 1000);
    for (int kill = 1; kill <= options.kills; ++kill) {
        const int next = other(before);
        rig.device.SetSerialNumber(next == 0 ? FirstSerial : SecondSerial);
        const bool aimed = kill % 2 == 0;
        const int64_t atUs = moment(random); // drawn for every kill: the seed's kills stay
        CreationWatch watch(rig.Dir(), QByteArrayLiteral(".Analyzer.Fbd."));
        QProcess download;
        download.start(QStringLiteral(ANALYZER_CLI_PATH),
                       {QStringLiteral("download"), QStringLiteral("--db"), database,
                        QStringLiteral("--port"), QStringLiteral("COM20"),
                        QStringLiteral("--program-dir"), rig.Dir()});
        if (!download.waitForStarted(10000)) {
            result.failures << QStringLiteral("kill %1: the download did not start").arg(kill);
            break;
        }
        if (aimed) {
            if (watch.Await(30000)) {
                ++result.aimedAtTheWrite;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(atUs));
        }
        ::kill(static_cast<pid_t>(download.processId()), SIGKILL);
        download.waitForFinished(10000);
        ++result.kills;

        const QByteArray now = ReadWhole(database);
        if (now != variants[0] && now != variants[1]) {
            ++result.tornFiles;
            result.failures << QStringLiteral("kill %1: the database is neither old nor new (%2 "
                                              "bytes)")
                                   .arg(kill)
                                   .arg(now.size());
        }
        before = now;
        const QStringList left = Temporaries(rig.Dir());
        result.maxTemporaries = std::max(result.maxTemporaries, static_cast<int>(left.size()));
        if (!left.isEmpty()) {
            ++result.midWrite;
        }
        if (left.size() > 1) {
            result.failures << QStringLiteral("kill %1: temporaries pile up: %2")
                                   .arg(kill)
                                   .arg(left.join(QLatin1Char(' ')));
        }

        // The next download, run to its end, removes what the killed one left.
        const QByteArray wrote = healthy(other(before) == 0 ? FirstSerial : SecondSerial, &failure);
        if (!failure.isEmpty()) {
            result.failures << QStringLiteral("kill %1: %2").arg(kill).arg(failure);
            failure.clear();
        }
        before = wrote;
        const QStringList remaining = Temporaries(rig.Dir());
        if (!remaining.isEmpty()) {
            result.failures << QStringLiteral("kill %1: the next download left %2")
                                   .arg(kill)
                                   .arg(remaining.join(QLatin1Char(' ')));
        }
        result.leftoversCleaned += static_cast<int>(left.size() - remaining.size());
        if (options.progress) {
            options.progress(kill);
        }
    }
    result.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return result;
}

} // namespace analyzer::reliability
