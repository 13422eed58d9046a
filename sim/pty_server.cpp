#include "sim/pty_server.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace analyzer::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// A paced reply goes out in chunks of about 2 ms of line time.
constexpr size_t PacedChunkBytes = 12;
// Bytes of a request arrive together; a part left waiting this long is noise and is dropped.
constexpr auto RequestGap = std::chrono::milliseconds(1000);
// While nobody has the slave open the master reports a hang-up at once; look again this often.
constexpr auto HangUpRecheck = std::chrono::milliseconds(5);

bool Fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

QString SystemText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// The time at which a paced reply may have sent `bytes` bytes, rounded up so that the
// allowance at that time covers them.
SteadyClock::time_point DueTime(SteadyClock::time_point start, size_t bytes) {
    const int64_t rate = PtyServer::PacedBytesPerSecond;
    return start + nanoseconds((static_cast<int64_t>(bytes) * 1'000'000'000 + rate - 1) / rate);
}

size_t PacedAllowance(SteadyClock::time_point start, SteadyClock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<nanoseconds>(now - start).count();
    return static_cast<size_t>(elapsed * PtyServer::PacedBytesPerSecond / 1'000'000'000);
}

void RemoveLinkIfOurs(const QString& linkPath) {
    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink()) {
        QFile::remove(linkPath);
    }
}

} // namespace

PtyServer::PtyServer(AnalyzerDevice& device) : device_(device) {}

PtyServer::~PtyServer() {
    Stop();
}

bool PtyServer::Start(QString* error, const QString& linkPath) {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        return Fail(error,
                    QStringLiteral("the simulator is already serving on %1").arg(slavePath_));
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        return Fail(error, SystemText("posix_openpt"));
    }
    char name[128] = {};
    termios line{};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0 || tcgetattr(master, &line) != 0) {
        const QString text = SystemText("pseudo-terminal");
        ::close(master);
        return Fail(error, text);
    }
    // Settings made through the master apply to the slave: a raw line from the start.
    cfmakeraw(&line);
    cfsetspeed(&line, B57600);
    tcsetattr(master, TCSANOW, &line);

    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        const QString text = SystemText("eventfd");
        ::close(master);
        return Fail(error, text);
    }
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.isSymLink()) {
            QFile::remove(linkPath); // left by a simulator that did not stop cleanly
        } else if (existing.exists()) {
            ::close(master);
            ::close(wake);
            return Fail(
                error,
                QStringLiteral("%1 exists and is not a link; it is left alone").arg(linkPath));
        }
        if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0) {
            const QString text = SystemText(QFile::encodeName(linkPath).constData());
            ::close(master);
            ::close(wake);
            return Fail(error, text);
        }
    }
    master_ = master;
    wake_ = wake;
    slavePath_ = QString::fromLocal8Bit(name);
    linkPath_ = linkPath;
    stopping_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

QString PtyServer::SlavePath() const {
    std::lock_guard lock(mutex_);
    return slavePath_;
}

void PtyServer::SetPaced(bool paced) {
    paced_ = paced;
}

void PtyServer::Vanish() {
    // An unplugged adapter: the device goes away and its path with it. Closing the master
    // makes the program's reads return 0 or EIO and removes the slave's device node.
    Stop();
}

void PtyServer::Stop() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
        return;
    }
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    thread_.join();
    ::close(master_);
    ::close(wake_);
    master_ = -1;
    wake_ = -1;
    RemoveLinkIfOurs(linkPath_);
    linkPath_.clear();
}

void PtyServer::Serve() {
    std::vector<uint8_t> partial; // bytes of a request not yet complete
    std::deque<Request> requests;
    std::vector<uint8_t> reply;
    size_t sent = 0;
    SteadyClock::time_point replyStart;
    SteadyClock::time_point lastInput;
    bool hungUp = false;

    while (!stopping_) {
        // Answer the next request once the last reply is out.
        while (sent == reply.size() && !requests.empty()) {
            reply = device_.Handle(requests.front());
            requests.pop_front();
            sent = 0;
            replyStart = SteadyClock::now();
            if (hungUp) {
                reply.clear(); // the program has gone: the answer reaches nobody
            }
        }

        pollfd fds[2] = {{wake_, POLLIN, 0}, {master_, POLLIN, 0}};
        const bool sending = sent < reply.size();
        const bool paced = paced_;
        timespec timeout{};
        timespec* wait = nullptr;
        if (hungUp) {
            fds[1].fd = -1; // only the wake-up, after a short sleep
            timeout.tv_nsec = nanoseconds(HangUpRecheck).count();
            wait = &timeout;
        } else if (sending) {
            const auto now = SteadyClock::now();
            const auto due = DueTime(replyStart, std::min(reply.size(), sent + PacedChunkBytes));
            if (!paced || now >= due) {
                fds[1].events |= POLLOUT;
            } else {
                const auto pause = std::chrono::duration_cast<nanoseconds>(due - now).count();
                timeout.tv_sec = pause / 1'000'000'000;
                timeout.tv_nsec = pause % 1'000'000'000;
                wait = &timeout;
            }
        }
        if (ppoll(fds, 2, wait, nullptr) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
            continue;
        }
        if (hungUp) {
            hungUp = false; // look at the master again
            continue;
        }

        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t buffer[4096];
            for (;;) {
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) {
                    const auto now = SteadyClock::now();
                    if (now - lastInput > RequestGap) {
                        partial.clear();
                    }
                    lastInput = now;
                    partial.insert(partial.end(), buffer, buffer + got);
                    continue;
                }
                if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                    break;
                }
                // 0 or EIO: the slave was closed. What it sent is still handled; a request it
                // left half written and any reply not yet out are dropped.
                hungUp = true;
                break;
            }
            while (partial.size() >= 4) {
                requests.push_back({partial[0], partial[1], partial[2], partial[3]});
                partial.erase(partial.begin(), partial.begin() + 4);
            }
            if (hungUp) {
                partial.clear();
                reply.clear();
                sent = 0;
                continue;
            }
        }

        if (sent < reply.size() && (fds[1].revents & POLLOUT)) {
            size_t allowed = reply.size() - sent;
            if (paced) {
                const size_t allowance = PacedAllowance(replyStart, SteadyClock::now());
                allowed = allowance > sent ? std::min(allowed, allowance - sent) : 0;
            }
            const ssize_t written =
                allowed > 0 ? ::write(master_, reply.data() + sent, allowed) : 0;
            if (written > 0) {
                sent += static_cast<size_t>(written);
            } else if (written < 0 && errno == EIO) {
                hungUp = true;
                reply.clear();
                sent = 0;
            }
        }
    }
}

} // namespace analyzer::sim
