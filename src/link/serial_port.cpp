#include "link/serial_port.h"

#include "link/input_wait.h"
#include "link/protocol_trace.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace analyzer {

namespace {

// Waits of the port layer, each of 2 ms, before it gives up.
constexpr int WaitStepMs = 2;
constexpr int OutputWaitsBeforeWrite = 101;
constexpr int OutputWaitsAfterWrite = 500;
constexpr int InputWaits = 101;
constexpr int OpenSettleMs = 100;
constexpr int MinSettleMs = 50;
// A real adapter may refuse bytes for a moment while its buffer is full.
constexpr int WriteBlockedLimitMs = 1000;
// A reply wait wakes for a batch of at least this many bytes while more than that is missing.
constexpr size_t GatherBytes = 256;
// A polling wait lets the windows repaint this often, well within a 16 ms frame.
constexpr int64_t RepaintEveryMs = 8;

bool BaudToSpeed(uint32_t baud, speed_t* speed) {
    static const std::pair<uint32_t, speed_t> speeds[] = {
        {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
        {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto& [rate, code] : speeds) {
        if (rate == baud) {
            *speed = code;
            return true;
        }
    }
    return false;
}

int OpenDevice(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// A pseudo-terminal keeps its exclusive mark after the last close while its master stays open,
// which would lock an ordinary user out of the port on the next open.
void ReleaseExclusive(int fd) {
    ::ioctl(fd, TIOCNXCL);
}

bool IsAbsentError(int error) {
    return error == ENOENT || error == ENODEV || error == ENXIO || error == ENOTDIR;
}

PortResult Failure(int code, int systemError = 0) {
    PortResult result;
    result.code = code;
    result.systemError = systemError;
    return result;
}

} // namespace

size_t InputQueue::Push(const uint8_t* data, size_t count) {
    count = std::min(count, Space());
    for (size_t i = 0; i < count; ++i) {
        bytes_[(head_ + size_ + i) % Capacity] = data[i];
    }
    size_ += count;
    return count;
}

void InputQueue::Take(uint8_t* destination, size_t count) {
    count = std::min(count, size_);
    const size_t first = std::min(count, Capacity - head_);
    std::memcpy(destination, bytes_.data() + head_, first);
    std::memcpy(destination + first, bytes_.data(), count - first);
    head_ = (head_ + count) % Capacity;
    size_ -= count;
}

std::vector<uint8_t> InputQueue::Peek() const {
    std::vector<uint8_t> copy(size_);
    if (size_ == 0) {
        return copy; // no buffer to copy into: memcpy may not be given its null data
    }
    const size_t first = std::min(size_, Capacity - head_);
    std::memcpy(copy.data(), bytes_.data() + head_, first);
    std::memcpy(copy.data() + first, bytes_.data(), size_ - first);
    return copy;
}

SerialPort::SerialPort(Clock& clock) : clock_(clock) {}

SerialPort::~SerialPort() {
    if (fd_ >= 0) {
        if (savedValid_ && !lost_) {
            ::tcsetattr(fd_, TCSANOW, &saved_);
        }
        ReleaseExclusive(fd_);
        ::close(fd_);
    }
}

PortResult SerialPort::OpenPort(const QString& name) {
    PortResult result;
    if (fd_ >= 0) {
        result.closeFailed = !CloseDevice();
    }
    const QString path = directory_.PathOf(PortNameOfNumber(PortNumberOfName(name)));
    int fd = path.isEmpty() ? -1 : OpenDevice(path);
    int openError = path.isEmpty() ? ENOENT : errno;
    if (fd >= 0) {
        // The lock keeps out every program that locks the same way, root included; TIOCEXCL
        // then keeps other users out. Taken in this order so that a port held by someone
        // else is never left marked exclusive by us.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            openError = errno;
            ::close(fd);
            fd = -1;
        } else {
            ::ioctl(fd, TIOCEXCL);
        }
    }
    if (fd < 0) {
        if (trace_ != nullptr) {
            trace_->PortOpenFailed(name, path, openError);
        }
        PortIsOpen = false;
        result.code = LinkCode::PortOpenFailed;
        return result;
    }
    fd_ = fd;
    lost_ = false;
    savedValid_ = false;
    input_.Clear();
    PortIsOpen = true;
    if (trace_ != nullptr) {
        trace_->PortOpened(name, path);
    }
    return result;
}

bool SerialPort::ConfigurePort() {
    bool ok = fd_ >= 0;
    // The input queue is our own and always holds a whole reply of the largest kind.
    input_.Clear();

    termios settings{};
    if (fd_ >= 0 && ::tcgetattr(fd_, &saved_) == 0) {
        savedValid_ = true;
        settings = saved_;
    } else {
        ok = false;
    }

    // Raw 8N1 without flow control. The descriptor never blocks; VMIN 1 makes an empty read
    // say EAGAIN, so that a read of 0 bytes means the line hung up.
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    speed_t speed = B9600;
    if (!BaudToSpeed(BaudRate, &speed)) {
        ok = false;
    }
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);

    if (fd_ < 0 || ::tcsetattr(fd_, TCSANOW, &settings) != 0) {
        ok = false;
    }
    if (fd_ >= 0) {
        // Bytes left in the driver from before the port was ours are no reply to us.
        stream_->Flush(fd_, TCIOFLUSH);
    }
    return ok;
}

PortResult SerialPort::EnsurePortOpen() {
    if (PortIsOpen) {
        return {};
    }
    PortResult result = OpenPort(PortName);
    if (!result.ok()) {
        return result;
    }
    if (ConfigurePort()) {
        PortIsOpen = true;
        DelayMs(OpenSettleMs);
        return result;
    }
    if (!CloseDevice()) {
        result.closeFailed = true;
    }
    PortIsOpen = false;
    if (trace_ != nullptr) {
        trace_->PortClosed(PortName, QStringLiteral("the line settings were refused"));
    }
    result.code = LinkCode::PortOpenFailed;
    return result;
}

bool SerialPort::WaitOutputEmpty(int waits) {
    const int64_t deadline = clock_.monotonicMs() + int64_t{waits} * WaitStepMs;
    while (true) {
        if (QueueCounts().output == 0) {
            return true;
        }
        if (clock_.monotonicMs() >= deadline) {
            return false;
        }
        PollStep();
    }
}

PortResult SerialPort::WriteBlock(const uint8_t* bytes, int count) {
    PortResult opened = EnsurePortOpen();
    if (!opened.ok()) {
        opened.code = LinkCode::WriteOpenFailed;
        return opened;
    }
    if (!WaitOutputEmpty(OutputWaitsBeforeWrite)) {
        return Failure(LinkCode::OutputStuck);
    }

    count = std::clamp(count, 0, MaxWrite);
    int written = 0;
    const int64_t blockedDeadline = clock_.monotonicMs() + WriteBlockedLimitMs;
    while (written < count) {
        const ssize_t n =
            stream_->Write(fd_, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        const int error = n < 0 ? errno : EIO;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN && clock_.monotonicMs() < blockedDeadline) {
            PollStep();
            continue;
        }
        if (error == EIO || error == ENXIO || error == ENODEV) {
            lost_ = true;
        }
        return Failure(LinkCode::SystemError, error);
    }

    if (!WaitOutputEmpty(OutputWaitsAfterWrite)) {
        PortResult stuck = Failure(LinkCode::OutputStuck);
        stuck.stuckAfterWrite = true;
        return stuck;
    }
    DelayMs(SettleMs());
    return {};
}

int SerialPort::GatherMs() const {
    const uint32_t baud = std::max<uint32_t>(BaudRate, 1);
    // Ten bits a byte: start, eight data bits, stop.
    return static_cast<int>((uint64_t{GatherBytes} * 10 * 1000 + baud - 1) / baud);
}

int SerialPort::SettleMs() const {
    if (BaudRate == 0) {
        return MinSettleMs;
    }
    return std::max<int>(MinSettleMs, static_cast<int>(9600u * 20u / BaudRate));
}

PortResult SerialPort::ReadBlock(uint8_t* destination, int count) {
    const auto wanted = static_cast<uint32_t>(std::max(count, 0));
    const int64_t deadline = clock_.monotonicMs() + int64_t{InputWaits} * WaitStepMs;
    while (QueueCounts().input < wanted) {
        if (clock_.monotonicMs() >= deadline) {
            return Failure(LinkCode::NoConnection);
        }
        PollStep();
    }
    input_.Take(destination, wanted);
    return {};
}

void SerialPort::Drain() {
    uint8_t chunk[4096];
    while (fd_ >= 0 && !lost_ && input_.Space() > 0) {
        const ssize_t n = stream_->Read(fd_, chunk, std::min(sizeof chunk, input_.Space()));
        if (n > 0) {
            input_.Push(chunk, static_cast<size_t>(n));
            drainedSinceWait_ += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // End of file or an error on a terminal: the device hung up or went away.
        lost_ = true;
    }
}

QueueCountsResult SerialPort::QueueCounts() {
    QueueCountsResult counts;
    if (fd_ < 0 || lost_) {
        return counts;
    }
    Drain();
    int output = 0;
    if (lost_) {
        return counts;
    }
    if (!stream_->OutputQueued(fd_, &output)) {
        if (errno == EIO || errno == ENXIO || errno == ENODEV) {
            lost_ = true;
        }
        return counts;
    }
    counts.input = static_cast<uint32_t>(input_.Size());
    counts.output = static_cast<uint32_t>(std::max(output, 0));
    counts.ok = true;
    return counts;
}

uint32_t SerialPort::InputCount() {
    if (fd_ < 0 || lost_) {
        return 0;
    }
    Drain();
    return lost_ ? 0 : static_cast<uint32_t>(input_.Size());
}

std::vector<uint8_t> SerialPort::DiscardInput() {
    std::vector<uint8_t> dropped;
    if (fd_ < 0 || lost_) {
        return dropped;
    }
    Drain();
    if (input_.Size() != 0) {
        dropped.resize(input_.Size());
        input_.Take(dropped.data(), dropped.size());
    }
    if (!lost_) {
        stream_->Flush(fd_, TCIFLUSH);
    }
    return dropped;
}

void SerialPort::WaitForInput(uint32_t wanted, int timeoutMs) {
    const size_t fresh = drainedSinceWait_;
    drainedSinceWait_ = 0;
    // A hung-up line is always readable, and a full queue cannot take what is readable: then
    // only the time-out and the program's events end the wait, never a spin on the device.
    bool watch = fd_ >= 0 && !lost_ && input_.Space() > 0;
    if (watch && fresh < GatherBytes && wanted > input_.Size() + GatherBytes) {
        // The bytes come at the line's pace, a few at a time: waking for each few costs more
        // than it brings, so a batch gathers first (far less than the terminal holds). The end
        // of the reply is awaited on the device itself, so it is taken as soon as it is there.
        timeoutMs = std::min(timeoutMs, GatherMs());
        watch = false;
    }
    clock_.waitForBytes(watch ? fd_ : -1, timeoutMs, WaitForInputOrTimeout);
    Drain();
}

bool SerialPort::DeviceAlive() {
    if (fd_ < 0 || lost_) {
        return false;
    }
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        lost_ = true;
        return false;
    }
    return true;
}

bool SerialPort::CloseDevice() {
    if (fd_ < 0) {
        return true;
    }
    if (savedValid_ && !lost_) {
        ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    ReleaseExclusive(fd_);
    const int rc = ::close(fd_);
    // Linux frees the descriptor even when close reports an error, so the port counts as
    // closed either way; a stale descriptor could later name someone else's file.
    fd_ = -1;
    savedValid_ = false;
    lost_ = false;
    input_.Clear();
    return rc == 0 || errno == EINTR;
}

PortResult SerialPort::ClosePort(const QString& why) {
    PortResult result;
    if (!PortIsOpen) {
        return result;
    }
    result.closeFailed = !CloseDevice();
    PortIsOpen = false;
    if (trace_ != nullptr) {
        trace_->PortClosed(PortName, why);
    }
    return result;
}

std::vector<uint8_t> SerialPort::PendingInput() const {
    return input_.Peek();
}

namespace {

QString SystemErrorWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The holders as the trace names them: "ModemManager (PID 812), this program".
QString HoldersForTrace(const std::vector<PortHolder>& holders) {
    QStringList named;
    for (const PortHolder& holder : holders) {
        if (holder.self) {
            named << QStringLiteral("this program");
        } else {
            named << (holder.program.isEmpty() ? QStringLiteral("?") : holder.program) +
                         (holder.pid > 0 ? QStringLiteral(" (PID %1)").arg(holder.pid) : QString());
        }
    }
    return named.join(QStringLiteral(", "));
}

} // namespace

QString ProbeOutcomeText(ProbeResult result, const ProbeDetail& detail) {
    QString text;
    switch (result) {
    case ProbeResult::Free:
        return QStringLiteral("free");
    case ProbeResult::Absent:
        text = QStringLiteral("absent");
        break;
    case ProbeResult::Unavailable:
        switch (detail.cause) {
        case ProbeCause::Busy:
            text = QStringLiteral("busy");
            break;
        case ProbeCause::NoPermission:
            text = QStringLiteral("no permission");
            break;
        default:
            text = QStringLiteral("unavailable");
            break;
        }
        break;
    }
    if (detail.systemError != 0) {
        text += QStringLiteral(" (") + SystemErrorWords(detail.systemError) + QLatin1Char(')');
    }
    if (detail.cause == ProbeCause::NoPermission) {
        text += QStringLiteral(", group ") + DeviceGroup(detail.path);
    } else if (detail.cause == ProbeCause::Busy) {
        text += detail.holders.empty()
                    ? QStringLiteral(", the holder is not visible to this user")
                    : QStringLiteral(", held by ") + HoldersForTrace(detail.holders);
    }
    return text;
}

ProbeResult SerialPort::ProbePort(const QString& name, ProbeDetail* detail) {
    ProbeDetail seen;
    const ProbeResult result = Probe(name, &seen);
    if (result == ProbeResult::Unavailable) {
        const int error = seen.systemError;
        if (error == EACCES || error == EPERM) {
            seen.cause = ProbeCause::NoPermission;
        } else if (error == EBUSY || error == EWOULDBLOCK) {
            // Held exclusively (TIOCEXCL) or locked: who holds it, where the system tells.
            seen.cause = ProbeCause::Busy;
            seen.holders = PortHolders(seen.path);
        } else {
            seen.cause = ProbeCause::Other;
        }
    }
    if (trace_ != nullptr) {
        trace_->PortProbed(name, seen.path, ProbeOutcomeText(result, seen));
    }
    if (detail != nullptr) {
        *detail = seen;
    }
    return result;
}

ProbeResult SerialPort::Probe(const QString& name, ProbeDetail* detail) {
    const QString path = directory_.PathOf(PortNameOfNumber(PortNumberOfName(name)));
    if (detail != nullptr) {
        *detail = ProbeDetail();
        detail->path = path;
    }
    if (path.isEmpty()) {
        return ProbeResult::Absent;
    }
    const int fd = OpenDevice(path);
    if (fd < 0) {
        const int error = errno;
        if (detail != nullptr) {
            detail->systemError = error;
        }
        return IsAbsentError(error) ? ProbeResult::Absent : ProbeResult::Unavailable;
    }
    // Held by another program that locks it (or by this one): not free.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    const int error = errno;
    ::close(fd);
    if (locked) {
        if (detail != nullptr) {
            detail->systemError = error;
        }
        return ProbeResult::Unavailable;
    }
    return ProbeResult::Free;
}

QString SerialPort::EnumeratePorts() {
    workingTable_.fill(QString());
    QStringList names;
    const std::vector<PortEntry> ports = directory_.Enumerate();
    for (size_t i = 0; i < ports.size() && i < workingTable_.size(); ++i) {
        workingTable_[i] = ports[i].name.left(6);
        names << workingTable_[i];
    }
    return names.join(QLatin1Char('\n'));
}

void SerialPort::RefreshPortTable() {
    EnumeratePorts();
    PortTable = workingTable_;
}

void SerialPort::DelayMs(int milliseconds) {
    clock_.pauseResponsively(milliseconds, meanwhile_);
}

void SerialPort::PollStep() {
    clock_.sleepStep();
    if (meanwhile_) {
        const int64_t now = clock_.monotonicMs();
        if (now - meanwhileAt_ >= RepaintEveryMs) {
            meanwhileAt_ = now;
            meanwhile_();
        }
    }
}

} // namespace analyzer
