#pragma once

// The conversations with the RS485 interface device through the analyzer's relay command 69:
// [69, sub-function, p2, p3], a 4-byte reply. No texts, no dialogs: after a link failure each
// returns nullopt with the code left in LinkError for the caller to show.

#include <cstdint>
#include <optional>

namespace analyzer {

class AnalyzerLink;

// Sub-functions the analyzer relays to the device.
namespace AdapterFunction {
constexpr uint8_t EnterConfiguration = 1;
constexpr uint8_t LeaveConfiguration = 2;
constexpr uint8_t ReadRegister = 3;
constexpr uint8_t WriteRegister = 6;
constexpr uint8_t Connected = 7;
constexpr uint8_t FirmwareVersion = 0x21;
constexpr uint8_t DeviceType = 0x24;
} // namespace AdapterFunction

// Bytes 1 to 3 of the device's answer. The device reports a failure in the manner of a Modbus
// exception: the sub-function with its top bit set in byte 1, the exception code in byte 3.
struct AdapterReply {
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;

    bool IsException() const { return byte1 > 128; }
    uint8_t ExceptionCode() const { return byte3; }
    uint32_t Value24() const { return uint32_t{byte1} << 16 | uint32_t{byte2} << 8 | byte3; }
};

std::optional<AdapterReply> AdapterEnterConfiguration(AnalyzerLink& link);
std::optional<AdapterReply> AdapterLeaveConfiguration(AnalyzerLink& link);
// registerNumber as the device's firmware takes it (see RegisterNumberOnWire); byte 3 = value.
std::optional<AdapterReply> AdapterReadRegister(AnalyzerLink& link, uint8_t registerNumber);
std::optional<AdapterReply> AdapterWriteRegister(AnalyzerLink& link, uint8_t registerNumber,
                                                 uint8_t value);
// Byte 3 = 0: a device is plugged in.
std::optional<AdapterReply> AdapterConnectionQuery(AnalyzerLink& link);
// Bytes 1 to 3: the firmware number, 0 when the analyzer found no device.
std::optional<AdapterReply> AdapterFirmwareQuery(AnalyzerLink& link);
// Byte 3: the device type, or the exception code.
std::optional<AdapterReply> AdapterTypeQuery(AnalyzerLink& link);

// Command 39: the analyzer leaves its indicator-programming mode; false after a link failure.
bool LeaveIndicatorProgramming(AnalyzerLink& link);

} // namespace analyzer
