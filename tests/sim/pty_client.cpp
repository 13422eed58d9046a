/*
 * Opens a pseudo-terminal by path, takes it for itself and exchanges raw bytes over it. The
 * constructor reports failure through IsOpen and OpenError instead of throwing. Exchange is Write
 * followed by Read, and Read gives up after a silence.
 */
#include "pty_client.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace analyzer::sim::test {

PtyClient::PtyClient(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        openError_ = errno;
        return;
    }
    termios line{};
    // TIOCEXCL turns away later opens; the non-blocking lock fails at once when another client
    // holds the port.
    if (::ioctl(fd_, TIOCEXCL) != 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0 ||
        tcgetattr(fd_, &line) != 0) {
        openError_ = errno;
        // Closing comes after errno is saved, since it may change errno.
        Close();
        return;
    }
    cfmakeraw(&line);
    cfsetspeed(&line, B57600);
    tcsetattr(fd_, TCSANOW, &line);
    tcflush(fd_, TCIOFLUSH);
}

PtyClient::~PtyClient() {
    Close();
}

// May be called twice: the -1 makes the destructor's call do nothing.
void PtyClient::Close() {
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool PtyClient::Write(const std::vector<uint8_t>& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::vector<uint8_t> PtyClient::Read(size_t count, std::chrono::milliseconds quiet) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        // The wait restarts on each turn, so `quiet` limits a gap, not the whole read.
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(quiet.count())) <= 0) {
            break;
        }
        uint8_t buffer[4096];
        // Never takes more than asked; later bytes stay for the next read.
        const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got <= 0) {
            if (got < 0 && errno == EAGAIN) {
                continue;
            }
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

std::vector<uint8_t> PtyClient::Exchange(const std::vector<uint8_t>& request, size_t replyLength,
                                         std::chrono::milliseconds quiet) {
    if (!Write(request)) {
        return {};
    }
    return Read(replyLength, quiet);
}

int PtyClient::ReadOnce() {
    uint8_t byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    return got < 0 ? -errno : static_cast<int>(got);
}

} // namespace analyzer::sim::test
