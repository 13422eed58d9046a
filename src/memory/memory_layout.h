#pragma once

#include "util/dates.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {

// The analyzer's 32 KB memory: 500 record pages, the factory signature, the service fields and
// one activity flag per page. Everything in it is big-endian.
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

// Offsets inside a record page.
namespace PageOffset {
constexpr int InitDate = 0;     // year, month, day
constexpr int ElementDates = 3; // element n at 3n .. 3n + 2, n = 1 to 15
constexpr int IdNumber = 48;    // 24-bit
constexpr int ElementCount = 51;
constexpr int ElementThickness = 52; // 16-bit
constexpr int MadeDate = 54;         // year, month, day
constexpr int FirstThickness = 57;   // 16-bit, 0 for a plate indicator
constexpr int ThicknessStep = 59;    // 16-bit
constexpr int FaultFlag = 63;
} // namespace PageOffset

uint16_t BigEndian16(std::span<const uint8_t> bytes, size_t offset);
uint32_t BigEndian24(std::span<const uint8_t> bytes, size_t offset);

// A record page decoded field by field.
struct DecodedPage {
    uint32_t IdNumber = 0;
    DateSlot InitDate;
    std::array<DateSlot, 15> ElementDates{}; // element 1 first
    uint8_t ElementCount = 0;
    uint16_t ElementThickness = 0;
    DateSlot MadeDate;
    uint16_t FirstThickness = 0;
    uint16_t ThicknessStep = 0;
    bool IsMonolith = false;
    bool IsFree = true;
};

DecodedPage DecodeRecordPage(std::span<const uint8_t, RecordPageSize> page);
// A page is free when its identification number is 0, whatever else it holds.
bool IsFreePage(std::span<const uint8_t, RecordPageSize> page);
// A non-zero first-element thickness marks a monolithic indicator.
bool IsMonolithPage(std::span<const uint8_t, RecordPageSize> page);
// The name the memory dump shows for the byte at an address ("" for none), with " = " and the
// value for a service field.
QString MemoryByteName(const MemoryImage& image, int address);

// The page of each packed record of command 67, in order: the k-th packed record belongs to the
// k-th page whose activity flag is set. Records beyond the last flagged page get no page.
std::vector<int> PackedRecordPages(const ActivityFlags& flags, int activeCount);
// The record area with the packed records placed in their pages; unplaced pages stay zero
// (free). Only whole records present in packed are placed.
RecordArea PlacePackedRecords(const ActivityFlags& flags, int activeCount,
                              std::span<const uint8_t> packed);

} // namespace analyzer
