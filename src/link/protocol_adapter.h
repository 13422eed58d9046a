#pragma once

#include "link/protocol.h"

#include <cstdint>

namespace analyzer {

// The RS485 interface device plugged into the analyzer, reached through the relay command 69:
// [69, sub-function, p2, p3], the device's answer in the 4-byte reply.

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

// The device reports a failure in the manner of a Modbus exception: the sub-function with this
// bit set in reply byte 1, the exception code in byte 3.
constexpr uint8_t AdapterExceptionBit = 0x80;

// The device keeps its settings in 14 one-byte registers.
constexpr int AdapterRegisterCount = 14;

// Firmware numbers read as year, month, day in decimal (120411). Older than the first cannot be
// configured; older than the second takes register numbers as the letters A to N.
constexpr uint32_t FirstConfigurableFirmware = 111121;
constexpr uint32_t FirstPlainRegisterFirmware = 120411;

// The register number sent for a register index under the device's firmware.
constexpr uint8_t RegisterNumberOnWire(int index, uint32_t firmware) {
    return static_cast<uint8_t>(firmware < FirstPlainRegisterFirmware ? 'A' + index : index);
}

// Bytes 1 to 3 of the device's answer.
struct AdapterReply {
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;

    bool IsException() const { return byte1 > AdapterExceptionBit; }
    uint8_t ExceptionCode() const { return byte3; }
    uint32_t Number24() const { return uint32_t{byte1} << 16 | uint32_t{byte2} << 8 | byte3; }
};

// Command 69: sub-function 1, the device enters its configuration mode.
Answer<AdapterReply> EnterAdapterConfiguration(AnalyzerLink& link);
// Command 69: sub-function 2, the device leaves its configuration mode.
Answer<AdapterReply> LeaveAdapterConfiguration(AnalyzerLink& link);
// Command 69: sub-function 3, byte 3 is the register's value.
Answer<AdapterReply> ReadAdapterRegister(AnalyzerLink& link, uint8_t registerNumber);
// Command 69: sub-function 6, a register written.
Answer<AdapterReply> WriteAdapterRegister(AnalyzerLink& link, uint8_t registerNumber,
                                          uint8_t value);
// Command 69: sub-function 7, byte 3 = 0 when a device is plugged in.
Answer<AdapterReply> AskAdapterConnected(AnalyzerLink& link);
// Command 69: sub-function 0x21, bytes 1 to 3 the firmware number, 0 when the analyzer found no
// device.
Answer<AdapterReply> ReadAdapterFirmware(AnalyzerLink& link);
// Command 69: sub-function 0x24, byte 3 the device type, or the exception code.
Answer<AdapterReply> ReadAdapterType(AnalyzerLink& link);

} // namespace analyzer
