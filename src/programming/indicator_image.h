#pragma once

#include "link/analyzer_memory.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <optional>

namespace analyzer {

// The 64 bytes of an indicator's own memory. Numbers in it are big-endian.
using IndicatorImage = std::array<uint8_t, 64>;

// Where things are in the indicator's memory.
namespace IndicatorLayout {
constexpr int Size = 64;
// Bytes 0..47 record the indicator's field life: the initialisation date (0..2), then the dates
// on which its elements corroded through. The analyzer fills them; a new indicator has zeros.
constexpr int FieldRecordEnd = 48; // one past the last byte of the field record
constexpr int CorrosionDatesBegin = 3;
constexpr int IdNumber = 48;         // 3 bytes
constexpr int ElementCount = 51;     // including the zero element
constexpr int ElementThickness = 52; // 2 bytes, micrometres
constexpr int MadeDate = 54;         // year - 2000, month, day
constexpr int FirstThickness = 57;   // 2 bytes, micrometres; monolith only
constexpr int ThicknessStep = 59;    // 2 bytes, the element thickness again; monolith only
} // namespace IndicatorLayout

// What a new indicator is told about itself when it is programmed.
struct IndicatorIdentity {
    uint32_t number = 0;           // only the low 24 bits are kept
    uint8_t elementCount = 0;      // including the zero element
    uint16_t elementThickness = 0; // micrometres
    // Monolith indicators: the first element's own thickness in micrometres.
    std::optional<uint16_t> firstThickness;
};

// The image a new indicator is programmed with: an empty field record, the identity, and the
// date of programming.
IndicatorImage FormIndicatorImage(const IndicatorIdentity& identity, const QDate& madeOn);

// The identification number kept in bytes 48..50.
uint32_t IndicatorNumberOf(const IndicatorImage& image);

// True when any of the corroded-element dates (bytes 3..47) is set: the indicator has been in
// service and may not be returned to the uninitialised state.
bool HoldsCorrosionDates(const IndicatorImage& image);

} // namespace analyzer
