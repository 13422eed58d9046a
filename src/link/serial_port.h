#pragma once

#include "link/link_errors.h"
#include "link/port_directory.h"
#include "link/port_state.h"
#include "link/port_stream.h"
#include "util/clock.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <termios.h>
#include <vector>

namespace analyzer {

class ProtocolTrace;

enum class ProbeResult { Free, Absent, Unavailable };

// Why a port that is there could not be had.
enum class ProbeCause {
    None,         // free, or absent
    Busy,         // another program holds it (exclusively, or locked)
    NoPermission, // this user may not open it
    Other,        // the system refused it for another reason
};

// What a probe learned beyond its result: why a port present in the system could not be opened.
struct ProbeDetail {
    int systemError = 0; // errno of the failed open, 0 when it opened
    QString path;        // what was opened
    ProbeCause cause = ProbeCause::None;
    std::vector<PortHolder> holders; // Busy: who holds it, where the system tells
};

// How the trace tells a probe's result: "free", "busy (Device or resource busy), held by
// ModemManager (PID 812)", "no permission (Permission denied), group dialout", "absent (...)".
QString ProbeOutcomeText(ProbeResult result, const ProbeDetail& detail);

struct QueueCountsResult {
    uint32_t input = 0;  // bytes received and not yet read
    uint32_t output = 1; // bytes written and not yet sent
    bool ok = false;     // false: the status query failed (input 0, output 1)
};

// The bytes received and not yet read. The terminal layer holds at most 4095 unread bytes, so
// the port drains the device into this queue whenever it is polled; a whole 32768-byte reply
// then waits here until it is read in one piece.
class InputQueue {
public:
    static constexpr size_t Capacity = 131072;

    InputQueue() : bytes_(Capacity) {}
    size_t Size() const { return size_; }
    size_t Space() const { return Capacity - size_; }
    void Clear() { head_ = size_ = 0; }
    // Appends up to Space() bytes; returns how many were taken.
    size_t Push(const uint8_t* data, size_t count);
    // Moves count bytes (at most Size()) to destination.
    void Take(uint8_t* destination, size_t count);
    // Copies every byte held, leaving them.
    std::vector<uint8_t> Peek() const;

private:
    std::vector<uint8_t> bytes_;
    size_t head_ = 0;
    size_t size_ = 0;
};

// How a port operation ended. The port shows nothing itself: the exchange turns a failure into
// LinkError and its text, and shows at once what must be shown at once.
struct PortResult {
    int code = LinkCode::None; // the LinkError code of the failure; 0 when it succeeded
    int systemError = 0;       // errno behind code 26 (a refused read or write)
    // The request went out, but the output queue did not empty after it (code 18): a warning
    // for the person, the exchange goes on.
    bool stuckAfterWrite = false;
    // The system reported a failed close of the device (which is closed all the same).
    bool closeFailed = false;

    bool ok() const { return code == LinkCode::None; }
};

// The one serial port of the program: opens a port by its COM name exclusively, sets raw 8N1 at
// BaudRate without flow control, writes requests, reads whole replies, and tells how each
// operation ended.
class SerialPort {
public:
    static constexpr int TableSize = 128;
    static constexpr int MaxWrite = 512;

    explicit SerialPort(Clock& clock);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    QString PortName = QStringLiteral("COM1");
    uint32_t BaudRate = 9600;
    bool PortIsOpen = false;
    // The ports found by the last refresh, in order; the first empty entry ends the list.
    std::array<QString, TableSize> PortTable;

    // Code 75 when the device will not open.
    PortResult OpenPort(const QString& name);
    bool ConfigurePort();
    // Code 75 when the device will not open or configure.
    PortResult EnsurePortOpen();
    // Codes 16 (no port to write to), 18 (the output queue stays full), 26 (refused).
    PortResult WriteBlock(const uint8_t* bytes, int count);
    // Codes 6 (the bytes did not come), 26 (refused).
    PortResult ReadBlock(uint8_t* destination, int count);
    // why: the reason the trace gives for the close.
    PortResult ClosePort(const QString& why = {});
    QueueCountsResult QueueCounts();
    // The bytes received and not yet read (QueueCounts().input without the output count).
    uint32_t InputCount();
    // Drops every byte received and not yet read, in this queue and in the driver; returns the
    // ones that had come (bytes still on their way in the driver are dropped unseen).
    std::vector<uint8_t> DiscardInput();
    // A copy of the bytes received and not yet read, which stay (for the trace).
    std::vector<uint8_t> PendingInput() const;
    ProbeResult ProbePort(const QString& name, ProbeDetail* detail = nullptr);
    // Fills the working table with the ports present; their names, one per line.
    QString EnumeratePorts();
    const std::array<QString, TableSize>& WorkingTable() const { return workingTable_; }
    void RefreshPortTable();
    // A deliberate wait (the settle after an open or a write); the windows repaint meanwhile.
    void DelayMs(int milliseconds);
    // One step of a polling wait: about a millisecond, the windows let repaint now and then.
    void PollStep();
    // What the port's waits do meanwhile so that the screen stays current (nothing by default).
    void SetWhileWaiting(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); }

    // Sleeps until more of a reply of `wanted` bytes has come or the time-out passes, handling
    // the program's events meanwhile, and takes what came: a wait for a reply that neither
    // spins nor oversleeps its end.
    void WaitForInput(uint32_t wanted, int timeoutMs);
    // False once the open device has hung up or vanished (an unplugged adapter).
    bool DeviceAlive();
    // The settle wait after a write: 20 bit times at 9600 baud scaled to BaudRate, at least 50.
    int SettleMs() const;
    // How long a batch of bytes worth one wake takes on the line at BaudRate.
    int GatherMs() const;

    PortDirectory& Directory() { return directory_; }
    const PortDirectory& Directory() const { return directory_; }
    // Where the bytes of the open port go and come from; null for the system's calls.
    void SetStream(PortStream* stream) { stream_ = stream != nullptr ? stream : &systemStream_; }
    // Where opens and closes are traced; null for no trace.
    void SetTrace(ProtocolTrace* trace) { trace_ = trace; }

private:
    ProbeResult Probe(const QString& name, ProbeDetail* detail);
    bool WaitOutputEmpty(int waits);
    void Drain();
    // False when the system reported a failed close.
    bool CloseDevice();

    Clock& clock_;
    PortDirectory directory_;
    std::array<QString, TableSize> workingTable_;

    int fd_ = -1;
    bool lost_ = false;
    bool savedValid_ = false;
    termios saved_{};
    InputQueue input_;
    size_t drainedSinceWait_ = 0; // bytes taken from the device since the last wait began
    ProtocolTrace* trace_ = nullptr;
    std::function<void()> meanwhile_;
    int64_t meanwhileAt_ = 0; // when a polling wait last ran meanwhile_
    PortStream systemStream_;
    PortStream* stream_ = &systemStream_;
};

} // namespace analyzer
