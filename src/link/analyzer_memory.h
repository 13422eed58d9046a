#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace analyzer {

// Where the analyzer keeps things in its 32 KB memory: 500 record pages, the factory signature,
// the service fields and one activity flag per page. Everything in it is big-endian. The link's
// protocol, the memory model and the simulator all read the layout from here.
constexpr int MemorySize = 32768;
constexpr int RecordPageSize = 64;
constexpr int RecordPageCount = 500;
constexpr int RecordAreaSize = RecordPageSize * RecordPageCount; // 32000
constexpr int SignatureFirst = 32000;
constexpr int SignatureLast = 32245;
constexpr int ActivityFlagsFirst = 32250;
constexpr int ActivityFlagsLast = ActivityFlagsFirst + RecordPageCount - 1; // 32749
constexpr int ActiveRecordCountAddress = 32750;

using MemoryImage = std::array<uint8_t, MemorySize>;
// The 64 bytes of one record page as the analyzer stores it.
using RecordPage = std::array<uint8_t, RecordPageSize>;
using ActivityFlags = std::array<uint8_t, RecordPageCount>;
using RecordArea = std::array<uint8_t, RecordAreaSize>;

// Addresses of the service fields.
namespace MemoryAddress {
constexpr int ClockSetDay = 32246; // day, month, year of the last clock setting
constexpr int WriteDelayFlag = 32249;
constexpr int ActiveRecordCount = ActiveRecordCountAddress; // 16-bit
constexpr int MadeDay = 32752;                              // day, month, year of manufacture
constexpr int ClockDisplayFlag = 32755;
constexpr int VirtualSpeedFlag = 32756;
constexpr int SerialNumber = 32757; // 24-bit
constexpr int ClockResetFlag = 32760;
constexpr int ReferenceVoltage = 32761;    // 16-bit millivolts
constexpr int OscillatorFrequency = 32763; // 24-bit, hertz x 100
constexpr int ClockCorrection = 32766;     // signed 16-bit milliseconds per day
} // namespace MemoryAddress

// Offsets inside a record page.
namespace PageOffset {
constexpr int InitDate = 0;       // year, month, day
constexpr int ElementDates = 3;   // element n at 3n .. 3n + 2, n = 1 to 15
constexpr int DateSlotCount = 16; // the initialisation date and the fifteen element dates
constexpr int IdNumber = 48;      // 24-bit
constexpr int ElementCount = 51;
constexpr int ElementThickness = 52; // 16-bit
constexpr int MadeDate = 54;         // year, month, day
constexpr int FirstThickness = 57;   // 16-bit, 0 for a plate indicator
constexpr int ThicknessStep = 59;    // 16-bit
constexpr int FaultFlag = 63;
} // namespace PageOffset

// The first address of a record page.
constexpr int PageAddress(int page) {
    return page * RecordPageSize;
}

// Big-endian numbers of two and three bytes starting at an offset.
constexpr uint16_t BigEndian16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}
constexpr uint32_t BigEndian24(std::span<const uint8_t> bytes, size_t offset) {
    return (static_cast<uint32_t>(bytes[offset]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 1]) << 8) | bytes[offset + 2];
}

} // namespace analyzer
