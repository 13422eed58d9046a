#pragma once

#include "link/link_errors.h"
#include "link/port_directory.h"
#include "util/clock.h"
#include "util/operator.h"

#include <QString>

#include <array>
#include <cstdint>
#include <termios.h>
#include <vector>

namespace analyzer {

enum class ProbeResult { Free, Absent, Unavailable };

// What a probe learned beyond its result: why a port present in the system could not be opened.
struct ProbeDetail {
    int systemError = 0; // errno of the failed open, 0 when it opened
    QString path;        // what was opened
};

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

private:
    std::vector<uint8_t> bytes_;
    size_t head_ = 0;
    size_t size_ = 0;
};

// The one serial port of the program: opens a port by its COM name exclusively, sets raw 8N1 at
// BaudRate without flow control, writes requests, reads whole replies, and reports failures in
// the shared LinkError with the texts of the error table.
class SerialPort {
public:
    static constexpr int TableSize = 128;
    static constexpr int MaxWrite = 512;

    SerialPort(int& linkError, ErrorTextTable& texts, Operator& op, Clock& clock);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    QString PortName = QStringLiteral("COM1");
    uint32_t BaudRate = 9600;
    bool PortIsOpen = false;
    // The ports found by the last refresh, in order; the first empty entry ends the list.
    std::array<QString, TableSize> PortTable;

    bool OpenPort(const QString& name);
    bool ConfigurePort();
    bool EnsurePortOpen();
    void WriteBlock(const uint8_t* bytes, int count);
    void ReadBlock(uint8_t* destination, int count);
    void ClosePort();
    QueueCountsResult QueueCounts();
    ProbeResult ProbePort(const QString& name, ProbeDetail* detail = nullptr);
    // Fills the working table with the ports present; their names, one per line.
    QString EnumeratePorts();
    const std::array<QString, TableSize>& WorkingTable() const { return workingTable_; }
    void RefreshPortTable();
    void DelayMs(int milliseconds);

    // Sleeps until bytes arrive from the device, but at most the given milliseconds (at most
    // one): a wait for a reply that neither spins nor oversleeps its arrival.
    void WaitForInput(int milliseconds);
    // False once the open device has hung up or vanished (an unplugged adapter).
    bool DeviceAlive();
    // The settle wait after a write: 20 bit times at 9600 baud scaled to BaudRate, at least 50.
    int SettleMs() const;

    PortDirectory& Directory() { return directory_; }

private:
    bool WaitOutputEmpty(int waits);
    void RecordSystemError(int error);
    void Drain();
    void CloseDevice();

    int& linkError_;
    ErrorTextTable& texts_;
    Operator& op_;
    Clock& clock_;
    PortDirectory directory_;
    std::array<QString, TableSize> workingTable_;

    int fd_ = -1;
    bool lost_ = false;
    bool savedValid_ = false;
    termios saved_{};
    InputQueue input_;
};

} // namespace analyzer
