#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

namespace analyzer {

// The calls that move the bytes of an open port: the system's, on its descriptor. The replies
// fuzz target puts in a line of its own that answers at once, so that an exchange costs no
// trip through the kernel's terminal; opening, configuring and closing the port stay the
// system's.
class PortStream {
public:
    virtual ~PortStream() = default;
    virtual ssize_t Read(int fd, uint8_t* buffer, size_t count) {
        return ::read(fd, buffer, count);
    }
    virtual ssize_t Write(int fd, const uint8_t* bytes, size_t count) {
        return ::write(fd, bytes, count);
    }
    // The bytes written and not yet sent; false when the system could not tell.
    virtual bool OutputQueued(int fd, int* count) { return ::ioctl(fd, TIOCOUTQ, count) == 0; }
    // Drops what waits in the driver: TCIFLUSH, TCOFLUSH or TCIOFLUSH.
    virtual void Flush(int fd, int queues) { ::tcflush(fd, queues); }
};

} // namespace analyzer
