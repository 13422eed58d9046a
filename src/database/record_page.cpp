#include "database/record_page.h"

namespace analyzer {

IndicatorRecord RecordFromPage(std::span<const uint8_t, RecordPageSize> page,
                               uint32_t analyzerNumber) {
    const DecodedPage d = DecodeRecordPage(page);
    IndicatorRecord r;
    r.IdNumber = d.IdNumber;
    r.MadeDate = d.MadeDate;
    r.ElementCount = d.ElementCount;
    r.ElementThickness = d.ElementThickness;
    r.InitDate = d.InitDate;
    // Slots 0..16 are the page's bytes 0..50: slot 16 carries the number's three bytes.
    for (size_t j = 0; j < r.DateSlots.size(); ++j) {
        r.DateSlots[j] = {page[3 * j], page[3 * j + 1], page[3 * j + 2]};
    }
    r.FirstThickness = d.FirstThickness;
    r.ThicknessStep = d.ThicknessStep;
    r.IsMonolith = d.IsMonolith ? 1 : 0;
    r.AnalyzerNumber = analyzerNumber;
    return r;
}

// InitDate and IsMonolith are not read: dates reach the page from DateSlots and MadeDate. Bytes
// that no line below sets stay zero.
RecordPage PageFromRecord(const IndicatorRecord& record) {
    RecordPage page{};
    // High byte first: 300 is stored as 1, 44.
    auto put16 = [&page](int offset, uint16_t value) {
        page[static_cast<size_t>(offset)] = static_cast<uint8_t>(value >> 8);
        page[static_cast<size_t>(offset + 1)] = static_cast<uint8_t>(value);
    };
    // Stops before slot 16, whose place, bytes 48 to 50, belongs to the identification number.
    for (size_t j = 0; j < 16; ++j) {
        page[3 * j] = record.DateSlots[j].Year;
        page[3 * j + 1] = record.DateSlots[j].Month;
        page[3 * j + 2] = record.DateSlots[j].Day;
    }
    // Three bytes, high first: 70000 becomes 1, 17, 112. Bits above the 24th are dropped.
    page[PageOffset::IdNumber] = static_cast<uint8_t>(record.IdNumber >> 16);
    page[PageOffset::IdNumber + 1] = static_cast<uint8_t>(record.IdNumber >> 8);
    page[PageOffset::IdNumber + 2] = static_cast<uint8_t>(record.IdNumber);
    page[PageOffset::ElementCount] = record.ElementCount;
    put16(PageOffset::ElementThickness, record.ElementThickness);
    page[PageOffset::MadeDate] = record.MadeDate.Year;
    page[PageOffset::MadeDate + 1] = record.MadeDate.Month;
    page[PageOffset::MadeDate + 2] = record.MadeDate.Day;
    put16(PageOffset::FirstThickness, record.FirstThickness);
    put16(PageOffset::ThicknessStep, record.ThicknessStep);
    return page;
}

} // namespace analyzer
