#pragma once

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace analyzer {

// Codes of the 4-byte requests [command, p1, p2, p3] the analyzer knows. Where a command
// addresses a record page or a memory address, p1 is its high byte and p2 its low byte.
namespace Cmd {
constexpr uint8_t ReadMemory = 5;             // whole 32768-byte memory, old command set
constexpr uint8_t SetClockCorrection = 8;     // 0, correction high, low
constexpr uint8_t SetTime = 9;                // hour, minute, second
constexpr uint8_t SetDate = 10;               // year - 2000, month, day
constexpr uint8_t ReadClockCorrection = 11;   // bytes 2, 3 signed ms per day
constexpr uint8_t ReadOscillator = 12;        // frequency x 100 in bytes 1..3
constexpr uint8_t SetOscillator = 13;         // frequency x 100, three bytes
constexpr uint8_t ClearPage = 14;             // page; bytes 2, 3 both 255 = not cleared
constexpr uint8_t ReadPage = 15;              // page; 64-byte reply
constexpr uint8_t ReadClockTime = 18;         // hours, minutes
constexpr uint8_t ReadClockDate = 19;         // year, month, day
constexpr uint8_t ReadMemoryByte = 20;        // address; byte 3
constexpr uint8_t WriteMemoryByte = 21;       // address, byte
constexpr uint8_t StoreTransferByte = 22;     // 0, index, byte
constexpr uint8_t ReadTransferByte = 23;      // 0, index, 0; byte 3
constexpr uint8_t StoreTransferInPage = 24;   // page
constexpr uint8_t SetReferenceVoltage = 25;   // 0, millivolts high, low
constexpr uint8_t ReadReferenceVoltage = 26;  // millivolts in bytes 2, 3
constexpr uint8_t ReadPageIdNumber = 29;      // page; bytes 1..3, 0 = free page
constexpr uint8_t WriteSerialNumber = 33;     // serial number, three bytes
constexpr uint8_t ReadSerialNumber = 34;      // bytes 1..3
constexpr uint8_t WriteIndicator = 37;        // transfer buffer into the indicator
constexpr uint8_t EnterProgramming = 38;      // indicator programming mode on
constexpr uint8_t LeaveProgramming = 39;      // indicator programming mode off
constexpr uint8_t IndicatorConnected = 40;    // byte 3 = 255 when connected
constexpr uint8_t ReadIndicator = 41;         // indicator into the transfer buffer
constexpr uint8_t SetVirtualSpeed = 42;       // 0, 0, 1 or 0
constexpr uint8_t ReadVirtualSpeed = 43;      // byte 3 not 0 = on
constexpr uint8_t SetClockChipDisplay = 44;   // 0, 0, 1 or 0
constexpr uint8_t ReadClockChipDisplay = 45;  // byte 3 not 0 = on
constexpr uint8_t SetManufactureDate = 46;    // year - 2000, month, day
constexpr uint8_t ReadManufactureDate = 47;   // year, month, day
constexpr uint8_t StoreTransferByteNew = 48;  // newer analyzers: 0, index, byte
constexpr uint8_t ReadTransferByteNew = 49;   // newer analyzers; all zeros = their probe
constexpr uint8_t WriteIndicatorNew = 54;     // newer analyzers
constexpr uint8_t ReadIndicatorByteNew = 59;  // newer analyzers: 0, index, 0
constexpr uint8_t ReadSoftwareVersion = 60;   // bytes 1..3; unknown to old firmware
constexpr uint8_t RecordDeleted = 61;         // one active record less
constexpr uint8_t RecordStored = 62;          // one active record more
constexpr uint8_t RecordsCleared = 63;        // record bookkeeping reset
constexpr uint8_t ReadActiveRecordCount = 64; // bytes 2, 3
constexpr uint8_t MarkPageActive = 65;        // page, 1 or 0
constexpr uint8_t ReadActiveRecords = 67;     // 64 bytes per active record, page order
constexpr uint8_t ReadActivityFlags = 68;     // 500 bytes
constexpr uint8_t AdapterRelay = 69;          // RS485 adapter sub-function, arguments
constexpr uint8_t ReadIndicatorType = 70;     // bytes 2, 3
constexpr uint8_t ReadWriteDelay = 71;        // byte 2 not 0 = present
constexpr uint8_t SetChipType = 72;           // 0, chip type code, 0
constexpr uint8_t ReadBatteryVoltage = 75;    // millivolts in bytes 2, 3
constexpr uint8_t Identify = 255;             // sent as 255, 0, 0, 255; 32-byte text
} // namespace Cmd

// Reply lengths of the commands with long replies; every other reply is 4 bytes.
namespace ReplyLength {
constexpr int Short = 4;
constexpr int Memory = 32768;
constexpr int Page = 64;
constexpr int ActivityFlags = 500;
constexpr int Identification = 32;
} // namespace ReplyLength

// The identification request as it goes on the line.
constexpr std::array<uint8_t, 4> IdentificationRequest{Cmd::Identify, 0, 0, 255};
// What the analyzer answers to the identification request, padded with spaces to 32 bytes.
constexpr QByteArrayView IdentificationLiteral = "ANALYZER FOR DKP V16.10.01";

// The reply bytes 1..3 of a command the analyzer does not know.
constexpr uint8_t NotRecognisedByte = 222;
// Command 14: reply bytes 2 and 3 both this value when the page was not cleared.
constexpr uint8_t PageNotClearedByte = 255;
// Command 40: reply byte 3 this value when an indicator is connected.
constexpr uint8_t IndicatorPresentByte = 255;
// Command 72: the memory chip codes. The ferroelectric FM24256 writes without a delay, the
// EEPROMs AT24256 and M24256 need one.
constexpr uint8_t FerroelectricChipCode = 102;
constexpr uint8_t EepromChipCode = 0;

} // namespace analyzer
