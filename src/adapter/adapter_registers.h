#pragma once

// The RS485 interface device as the program sees it: its 14 one-byte registers, its firmware
// number, its type and its exception codes. Pure functions; the conversations are in
// link/protocol_adapter.h and the operations in adapter_configuration.h.

#include "link/protocol_adapter.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace analyzer {

using AdapterRegisters = std::array<uint8_t, AdapterRegisterCount>;

// Register indexes; multi-byte values are big-endian.
namespace AdapterRegister {
constexpr int NetworkAddress = 0;
constexpr int SpeedHigh = 1;
constexpr int SpeedLow = 2;
constexpr int SerialNumber = 3; // 3..6, bits 24-31 first
constexpr int MadeYear = 7;     // two last digits
constexpr int MadeMonth = 8;
constexpr int MadeDay = 9;
constexpr int Firmware = 10; // 10..12, first part first
constexpr int ExchangeMode = 13;
} // namespace AdapterRegister

// Exchange modes of register 13.
namespace AdapterMode {
constexpr uint8_t Ascii = 0;
constexpr uint8_t Rtu = 1;
} // namespace AdapterMode

// "12.04.11": the number in decimal, zero-padded to six digits, a point before the fifth and
// before the third digit.
QString AdapterFirmwareText(uint32_t firmware);

// "ПКТ-485А" and its kin by the type byte; empty for a type the program does not know.
QString AdapterTypeName(uint8_t type);

// The LinkError code an exception code of the device raises; 1 for codes not in the table.
int AdapterExceptionLinkError(uint8_t exceptionCode);

// The information lines of a device's registers, each "caption\t\tvalue".
QStringList AdapterInfoLines(const AdapterRegisters& registers);
// "Устройство\t\t" + type name.
QString AdapterDeviceLine(uint8_t type);

// The three settings the operator may write.
struct AdapterSettings {
    uint8_t networkAddress = 0;
    uint16_t speed = 0;
    uint8_t exchangeMode = AdapterMode::Ascii;

    bool operator==(const AdapterSettings&) const = default;
};

// The settings of the window's entries, or the message that says which entry is not a number.
// Address and speed are decimal numbers (an optional sign, digits) kept to their low 8 and 16
// bits; the mode is ASCII only for the exact text "ASCII".
struct ParsedAdapterSettings {
    std::optional<AdapterSettings> settings;
    QString error;
};
ParsedAdapterSettings ParseAdapterSettings(const QString& address, const QString& speed,
                                           const QString& mode);

// The registers a write of the settings changes, in the order they are written and read back.
struct RegisterValue {
    int index = 0;
    uint8_t value = 0;

    bool operator==(const RegisterValue&) const = default;
};
std::array<RegisterValue, 4> SettingsRegisters(const AdapterSettings& settings);

} // namespace analyzer
