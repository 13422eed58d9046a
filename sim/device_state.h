#pragma once

// The analyzer's inner state and its command families; private to the simulator.

#include "link/analyzer_commands.h"
#include "link/analyzer_memory.h"
#include "sim/analyzer_device.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace analyzer::sim {

using Reply = std::vector<uint8_t>;

constexpr int NoFault = -1;

struct IndicatorState {
    bool connected = true;
    IndicatorMemory memory{};
    uint8_t typeHigh = 1;
    uint8_t typeLow = 5;
    int stuckIndex = NoFault;
    uint8_t stuckValue = 0;
    int writeFaultIndex = NoFault;

    // What the indicator's memory cell gives back (a defective cell holds its own value).
    uint8_t Read(int index) const {
        return index == stuckIndex ? stuckValue : memory[static_cast<size_t>(index)];
    }
    // Takes the 64 bytes written into it; a faulty cell stores its byte with the lowest bit
    // flipped.
    void Write(const IndicatorMemory& bytes) {
        memory = bytes;
        if (writeFaultIndex != NoFault) {
            memory[static_cast<size_t>(writeFaultIndex)] ^= 1;
        }
    }
};

struct AdapterState {
    bool connected = true;
    bool configurationMode = false;
    AdapterRegisters registers{};
    uint32_t firmware = 0;
    uint8_t type = 1;                      // ПКТ-485А
    std::map<uint8_t, uint8_t> exceptions; // sub-function -> exception code it answers with
};

struct DeviceState {
    MemoryImage memory{};
    IndicatorMemory transferBuffer{};
    bool programmingMode = false;
    IndicatorState indicator;
    AdapterState adapter;
    std::array<uint8_t, 3> firmwareVersion{15, 3, 24};
    uint16_t batteryMillivolts = 3700;
    int64_t clockOffsetMs = 0; // the analyzer's clock minus the time source
    std::function<QDateTime()> now;
    std::array<uint8_t, 32> identification{};

    bool oldFirmware = false;
    bool noReply = false;
    int stallAfter = NoFault;
    std::set<uint8_t> faultCommands; // empty: the faults above strike every request
    int faultSkip = 0;               // targeted requests spared before the faults strike
    int faultTargetsSeen = 0;
    std::set<uint8_t> notRecognised;
    std::set<uint8_t> silentTo;
    int pageWillNotClear = NoFault;
    int misreportedRead = NoFault; // a settings read whose reply differs from the value kept

    std::vector<Request> log;
    std::function<void(const Request&, size_t)> listener;
    AnalyzerDevice::ReplySource replySource;
    std::function<void(const Request&, std::span<const uint8_t>)> replyListener;

    uint8_t& At(int address) { return memory[static_cast<size_t>(address & 0x7FFF)]; }
    uint32_t Read16(int address) const;
    uint32_t Read24(int address) const;
    void Write16(int address, uint32_t value);
    void Write24(int address, uint32_t value);
    int ActiveCount() const { return static_cast<int>(Read16(MemoryAddress::ActiveRecordCount)); }
    void SetActiveCount(int count) {
        Write16(MemoryAddress::ActiveRecordCount, static_cast<uint32_t>(count));
    }
    QDateTime ClockTime() const { return now().addMSecs(clockOffsetMs); }
};

// A 4-byte reply; byte 0 repeats the command, bytes 1 to 3 carry the answer.
Reply DataReply(uint8_t command, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0);
Reply NotRecognisedReply(uint8_t command);
int PageOf(const Request& request);    // p1, p2 as a page number
int AddressOf(const Request& request); // p1, p2 as a memory address

// The command families. Each answers the commands it knows and nullopt for the others.
std::optional<Reply> HandleMemoryCommand(DeviceState& state, const Request& request);
std::optional<Reply> HandleSettingsCommand(DeviceState& state, const Request& request);
std::optional<Reply> HandleIndicatorCommand(DeviceState& state, const Request& request);
std::optional<Reply> HandleAdapterCommand(DeviceState& state, const Request& request);

// Registers 10 to 12 show the firmware number's digits two by two.
void SetAdapterFirmwareState(AdapterState& adapter, uint32_t version);

} // namespace analyzer::sim
