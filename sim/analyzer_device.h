#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <vector>

namespace analyzer::sim {

using Request = std::array<uint8_t, 4>;
using MemoryImage = std::array<uint8_t, 32768>;
using IndicatorMemory = std::array<uint8_t, 64>;
using AdapterRegisters = std::array<uint8_t, 14>;

struct DeviceState;

// A faithful model of the analyzer behind its serial protocol. Thread-safe: every public
// method may be called from any thread (the pty server calls Handle from its own thread).
class AnalyzerDevice {
public:
    static constexpr uint32_t DefaultSerialNumber = 100123;

    AnalyzerDevice(); // blank memory, new command set, a fixed serial number
    ~AnalyzerDevice();
    AnalyzerDevice(const AnalyzerDevice&) = delete;
    AnalyzerDevice& operator=(const AnalyzerDevice&) = delete;

    // One 4-byte request: applies the command's effects, logs the request, returns the reply
    // bytes (empty = the analyzer does not answer).
    std::vector<uint8_t> Handle(const std::array<uint8_t, 4>& request);
    std::vector<std::array<uint8_t, 4>> RequestLog() const;
    void ClearLog();
    // Called after every request with the request and the length of the reply sent (the tool
    // writes its protocol log from here). Runs on the caller's thread of Handle.
    void SetRequestListener(std::function<void(const Request&, size_t replyLength)> listener);
    // The same with the reply's bytes, empty when none (the tool's protocol trace).
    void
    SetReplyListener(std::function<void(const Request&, std::span<const uint8_t> reply)> listener);

    std::array<uint8_t, 32768> Memory() const;
    void SetMemory(const std::array<uint8_t, 32768>& image);
    // A memory image file holds the 32768 bytes, address 0 first (the reply of command 5).
    bool LoadImage(const QString& path, QString* error);
    bool SaveImage(const QString& path, QString* error) const;
    // Realistic sample indicators in the record pages (at most 500) and factory values in the
    // service area; the serial number stays. The same seed gives the same memory.
    void FillSample(int indicatorCount, uint32_t seed);

    uint32_t SerialNumber() const;
    void SetSerialNumber(uint32_t number);
    // Software version as reported by command 60: day, month, year after 2000.
    void SetFirmwareVersion(uint8_t day, uint8_t month, uint8_t year);
    void SetBatteryMillivolts(uint16_t millivolts);
    // The analyzer's clock runs from this source plus the offset set by commands 9 and 10;
    // tests freeze it. Default: the host's local time.
    void SetTimeSource(std::function<QDateTime()> now);
    QDateTime ClockTime() const;

    // The indicator plugged into the analyzer's programming socket.
    // Plugs the indicator in or takes it out; also while the analyzer is being talked to.
    void SetIndicatorConnected(bool connected);
    bool IndicatorConnected() const;
    void SetIndicatorMemory(const IndicatorMemory& memory);
    IndicatorMemory GetIndicatorMemory() const;
    void SetIndicatorType(uint8_t high, uint8_t low);
    bool ProgrammingMode() const;
    IndicatorMemory TransferBuffer() const;

    // The RS485 interface device plugged into the analyzer. Unplugging it ends its
    // configuration mode.
    void SetAdapterConnected(bool connected);
    bool AdapterConnected() const;
    // The device's firmware as a number whose digits read year, month, day (120411); also
    // shown in registers 10 to 12.
    void SetAdapterFirmware(uint32_t version);
    void SetAdapterType(uint8_t type);
    void SetAdapterRegisters(const AdapterRegisters& registers);
    AdapterRegisters GetAdapterRegisters() const;
    bool AdapterConfigurationMode() const;

    void SetOldFirmware(bool old); // not-recognised reply to the newer commands
    void SetNoReply(bool silent);  // fault: answers nothing
    // Fault: answers nothing to these commands (and everything else as usual).
    void SetSilentTo(std::set<uint8_t> commands);
    void SetStallAfter(int bytes); // fault: a reply stops after N bytes; -1 = off
    // Aims the no-reply and stall faults: they strike only requests with these commands (every
    // request when empty), and only from the (skip + 1)-th such request on. Counting restarts.
    // A not-recognised command that is aimed at is answered normally until then, too.
    void SetFaultTarget(std::set<uint8_t> commands, int skip = 0);
    void SetNotRecognised(std::set<uint8_t> commands); // fault: 222,222,222 for these commands
    void SetPageWillNotClear(int page); // fault: command 14 on this page fails; -1 = off
    // Fault: the reply to this settings read (34 serial number, 26 reference, 12 oscillator,
    // 11 correction) differs in its lowest bit from the value kept; -1 = off.
    void SetMisreportedRead(int command);
    // Fault: the adapter answers this sub-function of command 69 with this exception code;
    // -1 = off.
    void SetAdapterException(uint8_t function, int code);
    // The same for the type query (sub-function 0x24).
    void SetAdapterTypeException(int code);
    // Fault: a defective cell of the indicator's memory always holds this value; index -1 = off.
    void SetIndicatorStuckByte(int index, uint8_t value);
    // Fault: writing the indicator stores the byte at this index with its lowest bit flipped, so
    // reading it back differs; index -1 = off.
    void SetIndicatorWriteFault(int index);
    // Replaces the 32-byte identification reply (the literal and six spaces by default).
    void SetIdentificationReply(const std::array<uint8_t, 32>& reply);
    // Fault: every reply goes through this function, which gets the request and the reply the
    // analyzer made (after its effects) and returns the bytes to send instead; the fuzzing of
    // the program's replies feeds it arbitrary bytes. Empty function: off. Runs on the caller's
    // thread of Handle, outside the device's lock.
    using ReplySource = std::function<std::vector<uint8_t>(const Request&, std::vector<uint8_t>)>;
    void SetReplySource(ReplySource source);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<DeviceState> state_;
};

} // namespace analyzer::sim
