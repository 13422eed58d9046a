#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace analyzer::test {

// The far end of a pseudo-terminal for the port layer's tests: answers every 4-byte request
// with what its handler returns, from a thread of its own, or sends raw bytes on demand.
class PtyPeer {
public:
    using Request = std::array<uint8_t, 4>;
    using Handler = std::function<std::vector<uint8_t>(const Request&)>;

    explicit PtyPeer(Handler handler = {});
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    QString SlavePath() const { return slavePath_; }
    int SlaveFd() const { return slaveFd_; }
    // Bytes sent as they are, not as an answer.
    void Send(const std::vector<uint8_t>& bytes);
    std::vector<Request> Requests() const;
    // The master closes: the port vanishes like an unplugged adapter.
    void Vanish();

private:
    void Serve();

    Handler handler_;
    int masterFd_ = -1;
    int slaveFd_ = -1; // held so the master never sees a hang-up between our opens
    QString slavePath_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

} // namespace analyzer::test
