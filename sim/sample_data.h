#pragma once

#include "sim/analyzer_device.h"

#include <array>
#include <cstdint>

namespace analyzer::sim {

// Replaces the record pages with indicatorCount (0 to 500) realistic indicators and gives the
// service area the values of a delivered analyzer; the serial number stays as it is.
//
// Plate and monolith indicators of 1 to 15 elements, activation dates in order after the
// initialisation date, and a few damaged records (a gap, a date out of order, an element
// beyond the count, a lost date of manufacture), so every state the main table colours shows
// up. Some pages stay free between used ones, as deletions leave them; activity flags and the
// active count match the used pages. The same seed always gives the same memory.
void FillSampleMemory(MemoryImage& memory, int indicatorCount, uint32_t seed,
                      const std::array<uint8_t, 3>& firmwareVersion);

} // namespace analyzer::sim
