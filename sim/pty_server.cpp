#include "sim/pty_server.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <future>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace analyzer::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// A paced reply goes out in chunks of about 4 ms of line time.
constexpr size_t PacedChunkBytes = 24;
// Bytes of a request arrive together; a part left waiting this long is noise and is dropped.
constexpr auto RequestGap = std::chrono::milliseconds(1000);
// While nobody has the slave open the master reports a hang-up at once; look again this often.
constexpr auto HangUpRecheck = std::chrono::milliseconds(5);
// A planned vanishing waits this long after the last byte it lets out: a device that hangs up
// takes the bytes still in the terminal's buffer with it, and the program reads them meanwhile.
constexpr auto VanishGrace = std::chrono::milliseconds(30);
// A vanishing that waits for the program to take the bytes goes after this long in any case.
constexpr auto TakenLimit = std::chrono::seconds(5);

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

void ServeLikeADevice() {
    if (qEnvironmentVariableIntValue("ANALYZER_SIM_REALTIME") == 0) {
        return;
    }
    // The lowest real-time priority is enough to run before every ordinary thread. The server
    // only works in short bursts between waits in ppoll; should it ever run on without waiting,
    // the system ends the process after a second rather than leave it holding a processor.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) == 0 && limit.rlim_max > 2'000'000) {
        limit = {1'000'000, 2'000'000}; // microseconds: SIGXCPU, then SIGKILL
        setrlimit(RLIMIT_RTTIME, &limit);
    }
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority); // refused: stays as it was
}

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
            return Fail(error, QStringLiteral("%1 уже есть и это не ссылка; файл оставлен как есть")
                                   .arg(linkPath));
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
    // Returns once the thread serves: one that starts late (a loaded machine, the sanitizers)
    // would leave the first requests unanswered far longer than an analyzer at the port would.
    std::promise<void> serving;
    std::future<void> served = serving.get_future();
    thread_ = std::thread(
        [this, linkPath, serving = std::move(serving)]() mutable { Serve(linkPath, serving); });
    served.wait();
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

void PtyServer::VanishDuringReply(int command, int bytes, int skip, VanishWhen when) {
    vanishAfterBytes_ = std::max(bytes, 0);
    vanishSkip_ = std::max(skip, 0);
    vanishOnceTaken_ = when == VanishWhen::OnceTaken;
    vanishCommand_ = command;
}

void PtyServer::BytesTaken() {
    bytesTaken_ = true;
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
}

bool PtyServer::SendUnasked(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        return true;
    }
    {
        std::lock_guard lock(unaskedMutex_);
        unasked_ = bytes;
        unaskedState_ = UnaskedState::Queued;
    }
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            std::lock_guard unaskedLock(unaskedMutex_);
            unaskedState_ = UnaskedState::None;
            unasked_.clear();
            return false;
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
    std::unique_lock lock(unaskedMutex_);
    // Long enough for a reply going out before them; a server that cannot write them at all
    // (a vanishing stopped in the middle of a reply) is not waited for in vain.
    unaskedChanged_.wait_for(lock, std::chrono::seconds(10), [this] {
        return unaskedState_ == UnaskedState::Written || unaskedState_ == UnaskedState::Lost;
    });
    const bool written = unaskedState_ == UnaskedState::Written;
    unaskedState_ = UnaskedState::None;
    unasked_.clear();
    return written;
}

bool PtyServer::TakeUnasked(std::vector<uint8_t>* bytes) {
    std::lock_guard lock(unaskedMutex_);
    if (unaskedState_ != UnaskedState::Queued) {
        return false;
    }
    *bytes = std::move(unasked_);
    unasked_.clear();
    unaskedState_ = UnaskedState::Sending;
    return true;
}

void PtyServer::EndUnasked(UnaskedState state) {
    std::lock_guard lock(unaskedMutex_);
    if (unaskedState_ == UnaskedState::Queued || unaskedState_ == UnaskedState::Sending) {
        unaskedState_ = state;
        unaskedChanged_.notify_all();
    }
}

bool PtyServer::WaitUntilQuiet(std::chrono::milliseconds within) {
    const auto end = SteadyClock::now() + within;
    while (!quiet_) {
        if (SteadyClock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    if (master_ >= 0) { // a planned vanishing has closed it already
        ::close(master_);
    }
    ::close(wake_);
    master_ = -1;
    wake_ = -1;
    quiet_ = true;
    RemoveLinkIfOurs(linkPath_);
    linkPath_.clear();
}

namespace {

// The server's side of one line: requests coming in, the reply going out.
class Line {
public:
    Line(int master, AnalyzerDevice& device) : master_(master), device_(device) {}

    bool Sending() const { return sent_ < reply_.size(); }
    // Nothing going out and no request waiting for its answer.
    bool Quiet() const { return !Sending() && requests_.empty(); }
    // The command the reply going out (or last sent) answers, and how much of it is out.
    int ReplyCommand() const { return replyCommand_; }
    size_t SentBytes() const { return sent_; }
    size_t ReplySize() const { return reply_.size(); }
    // No byte of the reply at or past this offset goes out (a planned vanishing).
    void StopAt(size_t offset) { stopAt_ = offset; }

    // Bytes that answer no request go out as a reply does.
    void StartUnasked(std::vector<uint8_t> bytes) {
        reply_ = std::move(bytes);
        replyCommand_ = -1;
        sent_ = 0;
        replyStart_ = SteadyClock::now();
    }

    // Answers queued requests one after another, each once the last reply is out. True when a
    // new reply was started.
    bool AnswerNext(bool programGone) {
        bool started = false;
        while (!Sending() && !requests_.empty()) {
            started = true;
            reply_ = device_.Handle(requests_.front());
            replyCommand_ = requests_.front()[0];
            requests_.pop_front();
            sent_ = 0;
            replyStart_ = SteadyClock::now();
            if (programGone) {
                reply_.clear(); // the answer would reach nobody
            }
        }
        return started;
    }

    // When the next chunk of a paced reply is due.
    SteadyClock::time_point NextChunkDue() const {
        return DueTime(replyStart_, std::min(reply_.size(), sent_ + PacedChunkBytes));
    }

    // Takes what the program wrote; false when the slave was closed. What it sent before is
    // still handled; a request it left half written and a reply not yet out are dropped.
    bool Receive() {
        uint8_t buffer[4096];
        bool open = true;
        for (;;) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0) {
                const auto now = SteadyClock::now();
                if (now - lastInput_ > RequestGap) {
                    partial_.clear();
                }
                lastInput_ = now;
                partial_.insert(partial_.end(), buffer, buffer + got);
                continue;
            }
            open = got < 0 && (errno == EAGAIN || errno == EINTR); // else 0 or EIO
            break;
        }
        while (partial_.size() >= 4) {
            requests_.push_back({partial_[0], partial_[1], partial_[2], partial_[3]});
            partial_.erase(partial_.begin(), partial_.begin() + 4);
        }
        if (!open) {
            partial_.clear();
            DropReply();
        }
        return open;
    }

    // Writes what the schedule allows; false when the slave was closed.
    bool Send(bool paced) {
        size_t allowed = std::min(reply_.size(), stopAt_) - std::min(sent_, stopAt_);
        if (paced) {
            const size_t allowance = PacedAllowance(replyStart_, SteadyClock::now());
            allowed = allowance > sent_ ? std::min(allowed, allowance - sent_) : 0;
        }
        const ssize_t written = allowed > 0 ? ::write(master_, reply_.data() + sent_, allowed) : 0;
        if (written > 0) {
            sent_ += static_cast<size_t>(written);
        } else if (written < 0 && errno == EIO) {
            DropReply();
            return false;
        }
        return true;
    }

private:
    void DropReply() {
        reply_.clear();
        sent_ = 0;
    }

    int master_;
    AnalyzerDevice& device_;
    std::vector<uint8_t> partial_; // bytes of a request not yet complete
    std::deque<Request> requests_;
    std::vector<uint8_t> reply_;
    size_t sent_ = 0;
    int replyCommand_ = -1;
    size_t stopAt_ = SIZE_MAX;
    SteadyClock::time_point replyStart_;
    SteadyClock::time_point lastInput_;
};

timespec Timespec(nanoseconds duration) {
    const int64_t ns = duration.count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

void PtyServer::Serve(const QString& linkPath, std::promise<void>& serving) {
    Line line(master_, device_);
    bool hungUp = false;
    bool vanishArmed = false; // a planned vanishing waits for its reply to go out so far
    bool vanishOnceTaken = false;
    size_t vanishAt = 0;
    std::optional<SteadyClock::time_point> vanishDue;
    size_t unaskedSize = 0; // of the unasked bytes going out; 0 when none
    // However serving ends, unasked bytes not yet out will not go out.
    struct UnaskedEnd {
        PtyServer& server;
        ~UnaskedEnd() { server.EndUnasked(UnaskedState::Lost); }
    } unaskedEnd{*this};
    ServeLikeADevice();
    serving.set_value();

    while (!stopping_) {
        if (unaskedSize != 0 && !line.Sending()) {
            // A hang-up drops them like a reply, so only a whole send counts as written.
            EndUnasked(line.SentBytes() == unaskedSize ? UnaskedState::Written
                                                       : UnaskedState::Lost);
            unaskedSize = 0;
        }
        if (std::vector<uint8_t> unasked; !hungUp && !line.Sending() && TakeUnasked(&unasked)) {
            unaskedSize = unasked.size();
            line.StartUnasked(std::move(unasked));
        }
        if (line.AnswerNext(hungUp) && line.ReplyCommand() == vanishCommand_ &&
            vanishSkip_-- <= 0) {
            vanishCommand_ = -1;
            vanishArmed = true;
            vanishOnceTaken = vanishOnceTaken_;
            bytesTaken_ = false; // bytes taken before this reply are another reply's
            vanishAt = static_cast<size_t>(vanishAfterBytes_.load());
            line.StopAt(vanishAt);
        }
        quiet_ = line.Quiet();
        const bool vanishing =
            vanishArmed && line.SentBytes() >= std::min(line.ReplySize(), vanishAt);
        if (vanishing && !vanishDue) {
            vanishDue = SteadyClock::now() + (vanishOnceTaken ? TakenLimit : VanishGrace);
        }
        if (vanishing &&
            (SteadyClock::now() >= *vanishDue || (vanishOnceTaken && (bytesTaken_ || hungUp)))) {
            // Unplugged in the middle of the reply: the path goes first, then the device.
            RemoveLinkIfOurs(linkPath);
            ::close(master_);
            master_ = -1;
            return;
        }

        pollfd fds[2] = {{wake_, POLLIN, 0}, {master_, POLLIN, 0}};
        const bool paced = paced_;
        timespec timeout{};
        timespec* wait = nullptr;
        if (hungUp) {
            fds[1].fd = -1; // only the wake-up, after a short sleep
            timeout = Timespec(HangUpRecheck);
            wait = &timeout;
        } else if (vanishing) {
            // Nothing more goes out; the program takes what came meanwhile.
            timeout = Timespec(std::max(nanoseconds(0), std::chrono::duration_cast<nanoseconds>(
                                                            *vanishDue - SteadyClock::now())));
            wait = &timeout;
        } else if (line.Sending()) {
            const auto now = SteadyClock::now();
            const auto due = line.NextChunkDue();
            if (!paced || now >= due) {
                fds[1].events |= POLLOUT;
            } else {
                timeout = Timespec(due - now);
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
            hungUp = !line.Receive();
        }
        if (!hungUp && line.Sending() && (fds[1].revents & POLLOUT)) {
            hungUp = !line.Send(paced);
        }
        quiet_ = line.Quiet(); // a request just taken in is not answered yet
    }
}

} // namespace analyzer::sim
