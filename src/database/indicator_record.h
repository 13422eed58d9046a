#pragma once

#include "util/dates.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {

// One indicator as the database holds it: 192 bytes on disk, little-endian.
struct IndicatorRecord {
    static constexpr size_t Size = 192;
    static constexpr size_t InfoTextCapacity = 103;
    using Bytes = std::array<uint8_t, Size>;

    uint32_t IdNumber = 0; // 0 = empty row
    DateSlot MadeDate;
    uint8_t ElementCount = 0; // N: the indication elements are 1 .. N-1
    uint16_t ElementThickness = 0;
    DateSlot InitDate;
    // Slot 0 = initialisation date, slot k = activation date of element k (1..15), slot 16 =
    // the three bytes after element 15 in the analyzer's page (the identification number).
    std::array<DateSlot, 17> DateSlots{};
    uint8_t InfoLength = 0;                            // 0 to 103
    std::array<uint8_t, InfoTextCapacity> InfoBytes{}; // UTF-8 bytes as typed
    double PipeWall = 0.0;                             // millimetres, 0 = not set
    uint32_t AnalyzerNumber = 0;
    uint16_t FirstThickness = 0; // monolith: first element, micrometres; 0 for plates
    uint16_t ThicknessStep = 0;
    uint8_t IsMonolith = 0;
    std::array<uint8_t, 7> Reserved{};

    // Highest date slot that scans "up to slot N" may read. Slot 16 holds the identification
    // number, not a date, and counts above 16 come only from damaged data, so scans stop at
    // slot 15: the last slot an indication element can have.
    int LastScanSlot() const { return ElementCount < 15 ? ElementCount : 15; }
    // Number of indication elements (N - 1), 0 for the counts 0 and 1, at most 15.
    int IndicationElements() const { return std::clamp(ElementCount - 1, 0, 15); }

    // The 192 bytes of the file, little-endian.
    Bytes ToBytesLE() const;
    static IndicatorRecord FromBytesLE(std::span<const uint8_t, Size> bytes);

    // The text information, decoded from its stored bytes.
    QString InfoText() const;
    // The stored bytes of the text; a length byte above 103 counts as 103.
    QByteArray InfoTextBytes() const;
    // Stores the UTF-8 bytes of a text, cut to 103 bytes.
    void SetInfoTextBytes(const QByteArray& bytes);

    bool operator==(const IndicatorRecord&) const = default;
};

// Rows 1 to 5000 of indicator records; row 0 exists, is never used and never stored.
class IndicatorBase {
public:
    static constexpr int RowCount = 5000;

    IndicatorBase() : rows_(RowCount + 1) {}

    IndicatorRecord& operator[](int row) { return rows_.at(static_cast<size_t>(row)); }
    const IndicatorRecord& operator[](int row) const { return rows_.at(static_cast<size_t>(row)); }

    // The lowest empty row 1..5000, or 5001 when every row is taken.
    int FindFreeRow() const;
    // Sets every row 0..5000 to zero.
    void Clear();

private:
    // About a megabyte: kept on the heap so that the state holding it may live on the stack.
    std::vector<IndicatorRecord> rows_;
};

} // namespace analyzer
