#include "pty_peer.h"

#include "sim/pty_server.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace analyzer::test {

PtyPeer::PtyPeer(Handler handler) : handler_(std::move(handler)) {
    char name[256] = {};
    if (::openpty(&masterFd_, &slaveFd_, name, nullptr, nullptr) != 0) {
        return;
    }
    termios raw{};
    ::tcgetattr(slaveFd_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slaveFd_, TCSANOW, &raw);
    ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
    // Answers from the first request on, however late a loaded machine starts the thread.
    std::promise<void> serving;
    std::future<void> served = serving.get_future();
    thread_ = std::thread([this, serving = std::move(serving)]() mutable {
        sim::ServeLikeADevice();
        serving.set_value();
        Serve();
    });
    served.wait();
}

PtyPeer::~PtyPeer() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (masterFd_ >= 0) {
        ::close(masterFd_);
    }
    if (slaveFd_ >= 0) {
        ::close(slaveFd_);
    }
}

void PtyPeer::Send(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    size_t done = 0;
    while (masterFd_ >= 0 && done < bytes.size()) {
        // The master is non-blocking, so a full terminal gives EAGAIN; the loop then sleeps 200
        // microseconds and resumes at done.
        const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            ::usleep(200);
        }
    }
}

std::vector<PtyPeer::Request> PtyPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void PtyPeer::Vanish() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    // Taken only after the join: Serve needs the same mutex, so joining while holding it could
    // wait forever.
    std::lock_guard lock(mutex_);
    ::close(masterFd_);
    // With -1 the destructor skips the close and a later Send writes nothing.
    masterFd_ = -1;
    ::close(slaveFd_);
    slaveFd_ = -1;
}

void PtyPeer::Serve() {
    std::vector<uint8_t> pending;
    while (!stop_) {
        pollfd p{masterFd_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0 || (p.revents & POLLIN) == 0) {
            continue;
        }
        uint8_t chunk[256];
        const ssize_t n = ::read(masterFd_, chunk, sizeof chunk);
        if (n <= 0) {
            continue;
        }
        pending.insert(pending.end(), chunk, chunk + n);
        // Reads need not match request boundaries: 6 bytes give one request and leave 2 in pending
        // for the next read.
        while (pending.size() >= 4) {
            const Request request{pending[0], pending[1], pending[2], pending[3]};
            pending.erase(pending.begin(), pending.begin() + 4);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            if (handler_) {
                Send(handler_(request));
            }
        }
    }
}

} // namespace analyzer::test
