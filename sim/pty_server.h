#pragma once

#include "sim/analyzer_device.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace analyzer::sim {

// With ANALYZER_SIM_REALTIME=1 in the environment, and where the system allows it, the calling
// thread is scheduled in real time: it then answers like a device of its own, however loaded
// the machine is (the test programs set it, since a simulator kept off the processor for a stall
// period fails an exchange that an analyzer would have answered). Otherwise nothing changes.
void ServeLikeADevice();

// Serves a device on a pseudo-terminal from a thread of its own.
//
// The program opens the slave side as it opens a serial port, as often as it likes; the server
// keeps nothing of the slave open, so the program's exclusive open and lock always succeed.
// Requests are assembled from the byte stream four bytes at a time, answered one after another.
class PtyServer {
public:
    static constexpr int PacedBytesPerSecond = 5760; // 57600 baud, 10 bits a byte

    explicit PtyServer(AnalyzerDevice& device);
    ~PtyServer(); // Stop()
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pty pair and starts serving; when linkPath is given, a symlink to the slave.
    // Returns once the server's thread is serving.
    bool Start(QString* error = nullptr, const QString& linkPath = {});
    QString SlavePath() const; // e.g. /dev/pts/7
    void SetPaced(bool paced); // output paced at 5760 bytes a second (57600 baud 8N1)
    void Vanish(); // the port disappears like an unplugged adapter: master closed, link removed
    // When a planned vanishing takes the port away once its bytes are out: after a grace of a
    // few milliseconds in which the program reads them, or once the program has said it took
    // them in (BytesTaken) or has closed the port, so that the fault meets the program in the
    // middle of its reply however late a loaded machine lets either side run.
    enum class VanishWhen { AfterGrace, OnceTaken };
    // Fault: the port vanishes as by Vanish() in the middle of the next reply to this command,
    // once `bytes` bytes of it are out (the whole reply when it is shorter). The server then
    // serves no more until it is started again. A command of -1 calls the plan off. skip: the
    // first replies to the command that go out whole.
    void VanishDuringReply(int command, int bytes, int skip = 0,
                           VanishWhen when = VanishWhen::AfterGrace);
    // The program has taken in the bytes a vanishing planned OnceTaken let out of its reply.
    void BytesTaken();
    // Fault: these bytes go out on the line unasked, as a reply that comes after the program
    // gave up on it or as noise would; after the reply going out, if any. Returns once they
    // are written to the line: true, or false when nobody had the port open to take them or
    // the server is not serving.
    bool SendUnasked(const std::vector<uint8_t>& bytes);
    // Waits until nothing goes out and every request taken in is answered: a reply the
    // program gave up on is out or dropped. False when that takes longer than `within`.
    bool WaitUntilQuiet(std::chrono::milliseconds within);
    void Stop();

private:
    enum class UnaskedState { None, Queued, Sending, Written, Lost };

    void Serve(const QString& linkPath, std::promise<void>& serving);
    // The server's side of SendUnasked: the bytes waiting to go out, if any.
    bool TakeUnasked(std::vector<uint8_t>* bytes);
    void EndUnasked(UnaskedState state);

    AnalyzerDevice& device_;
    std::thread thread_;
    std::atomic<bool> paced_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> quiet_{true};
    std::atomic<int> vanishCommand_{-1}; // -1: no vanishing planned
    std::atomic<int> vanishAfterBytes_{0};
    std::atomic<int> vanishSkip_{0};
    std::atomic<bool> vanishOnceTaken_{false};
    std::atomic<bool> bytesTaken_{false};
    int master_ = -1;
    int wake_ = -1; // eventfd that interrupts the server's poll
    mutable std::mutex mutex_;
    QString slavePath_;
    QString linkPath_;
    std::mutex unaskedMutex_;
    std::condition_variable unaskedChanged_;
    std::vector<uint8_t> unasked_;
    UnaskedState unaskedState_ = UnaskedState::None;
};

} // namespace analyzer::sim
