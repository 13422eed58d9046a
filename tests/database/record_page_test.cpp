#include "database/record_page.h"

#include "database_fixture.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::SampleRecord;

TEST(RecordPageConversion, PageToRecordAndBack) {
    RecordPage page{};
    // Slot n gets the bytes 3n+1, 3n+2, 3n+3, so a shifted offset shows at once: slot 15 must read
    // 46, 47, 48.
    for (size_t i = 0; i < 51; ++i) {
        page[i] = static_cast<uint8_t>(i + 1); // dates, then the number 49 50 51
    }
    page[51] = 11;
    // Two-byte values go high byte first: 1 * 256 + 44.
    page[52] = 0x01, page[53] = 0x2C; // 300
    page[54] = 12, page[55] = 6, page[56] = 30;
    page[57] = 0x00, page[58] = 0xC8; // 200
    page[59] = 0x00, page[60] = 0x14; // 20
    page[61] = 0xAA, page[62] = 0xBB, page[63] = 1;

    const IndicatorRecord r = RecordFromPage(page, 5555);
    EXPECT_EQ(r.IdNumber, (49u << 16) | (50u << 8) | 51u);
    EXPECT_EQ(r.InitDate, (DateSlot{1, 2, 3}));
    EXPECT_EQ(r.DateSlots[0], (DateSlot{1, 2, 3}));
    EXPECT_EQ(r.DateSlots[15], (DateSlot{46, 47, 48}));
    EXPECT_EQ(r.DateSlots[16], (DateSlot{49, 50, 51})); // the number, carried along
    EXPECT_EQ(r.ElementCount, 11);
    EXPECT_EQ(r.ElementThickness, 300);
    EXPECT_EQ(r.MadeDate, (DateSlot{12, 6, 30}));
    EXPECT_EQ(r.FirstThickness, 200);
    EXPECT_EQ(r.ThicknessStep, 20);
    EXPECT_EQ(r.IsMonolith, 1);
    EXPECT_EQ(r.AnalyzerNumber, 5555u);
    EXPECT_EQ(r.InfoLength, 0);
    EXPECT_EQ(r.PipeWall, 0.0);

    RecordPage back = PageFromRecord(r);
    page[61] = page[62] = page[63] = 0; // never sent: written as 0
    EXPECT_EQ(back, page);
}

TEST(RecordPageConversion, OnlyTheLow24BitsOfTheNumberAreSent) {
    IndicatorRecord r = SampleRecord(0x01ABCDEF);
    // Slot 16 overlaps bytes 48 to 50, where the number goes. The nines must lose to IdNumber,
    // whose top byte 0x01 is dropped.
    r.DateSlots[16] = {9, 9, 9};
    const RecordPage page = PageFromRecord(r);
    EXPECT_EQ(page[48], 0xAB);
    EXPECT_EQ(page[50], 0xEF);
    EXPECT_EQ(page[47], r.DateSlots[15].Day);
}

} // namespace
} // namespace analyzer
