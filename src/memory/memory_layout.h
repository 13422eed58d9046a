#pragma once

#include "link/analyzer_memory.h"
#include "util/dates.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {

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
