#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace analyzer::sim::test {

// The program's side of the line, reduced to what the tests need: the slave opened as the
// serial layer opens a port (non-blocking, no controlling tty, exclusive, locked, raw).
class PtyClient {
public:
    explicit PtyClient(const QString& path);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int OpenError() const { return openError_; }
    void Close();
    bool Write(const std::vector<uint8_t>& bytes);
    // Reads until `count` bytes came or nothing arrived for `quiet`; what did arrive is returned.
    std::vector<uint8_t> Read(size_t count, std::chrono::milliseconds quiet);
    // Bytes of one reply to a 4-byte request.
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request, size_t replyLength,
                                  std::chrono::milliseconds quiet = std::chrono::milliseconds(500));
    // The result of one read() as the serial layer would see it: >0 bytes, 0, or -errno.
    int ReadOnce();

private:
    int fd_ = -1;
    int openError_ = 0;
};

} // namespace analyzer::sim::test
