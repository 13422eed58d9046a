/*
 * Pins the byte layout of IndicatorRecord and the limits built into it. Records are filled field
 * by field, written with ToBytesLE and read back with FromBytesLE, so a moved or resized field
 * shows up as a wrong byte. The remaining tests cover the info text limit, the search for a free
 * row in IndicatorBase and the bounds of the element scans.
 */
#include "database/indicator_record.h"

#include <gtest/gtest.h>

#include <numeric>

namespace analyzer {
namespace {

TEST(IndicatorRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    IndicatorRecord r;
    r.IdNumber = 0x00123456;
    r.MadeDate = {11, 2, 3};
    r.ElementCount = 11;
    r.ElementThickness = 0x0102;
    r.InitDate = {12, 4, 5};
    r.DateSlots[0] = {12, 4, 5};
    r.DateSlots[16] = {0x12, 0x34, 0x56};
    r.SetInfoTextBytes("труба");
    r.PipeWall = 4.75;
    r.AnalyzerNumber = 0x0A0B0C0D;
    r.FirstThickness = 0x0304;
    r.ThicknessStep = 0x0506;
    r.IsMonolith = 1;

    const auto b = r.ToBytesLE();
    EXPECT_EQ(b[0], 0x56);
    EXPECT_EQ(b[2], 0x12);
    EXPECT_EQ(b[3], 0x00);
    EXPECT_EQ(b[4], 11);
    EXPECT_EQ(b[7], 11);
    EXPECT_EQ(b[8], 0x02);
    EXPECT_EQ(b[9], 0x01);
    EXPECT_EQ(b[10], 12);
    EXPECT_EQ(b[13], 12);
    // The slots start at byte 13 and take three bytes each, so slot 16 is at 13 + 16 * 3 = 61.
    EXPECT_EQ(b[13 + 48], 0x12);
    // The length byte is followed by 103 text bytes, 65 to 167, which is why PipeWall starts at
    // 168.
    EXPECT_EQ(b[64], 10); // "труба" is ten UTF-8 bytes
    EXPECT_EQ(b[65], 0xD1);
    EXPECT_EQ(b[168], 0x00); // 4.75 = 0x4013000000000000
    EXPECT_EQ(b[175], 0x40);
    EXPECT_EQ(b[174], 0x13);
    EXPECT_EQ(b[176], 0x0D);
    EXPECT_EQ(b[180], 0x04);
    EXPECT_EQ(b[182], 0x06);
    EXPECT_EQ(b[184], 1);

    EXPECT_EQ(IndicatorRecord::FromBytesLE(b), r);
    EXPECT_EQ(IndicatorRecord::FromBytesLE(b).InfoText(), QStringLiteral("труба"));
}

TEST(IndicatorRecord, EveryByteSurvivesARoundTrip) {
    IndicatorRecord::Bytes bytes{};
    // Gives neighbouring bytes different values, so bytes that belong to no checked field must
    // survive too.
    std::iota(bytes.begin(), bytes.end(), uint8_t{7});
    EXPECT_EQ(IndicatorRecord::FromBytesLE(bytes).ToBytesLE(), bytes);
}

TEST(IndicatorRecord, InfoTextIsCutAt103Bytes) {
    IndicatorRecord r;
    r.SetInfoTextBytes(QByteArray(150, 'x'));
    EXPECT_EQ(r.InfoLength, 103);
    EXPECT_EQ(r.InfoTextBytes().size(), 103);
    // The stored length is not trusted on reading: 200 still yields 103 bytes.
    r.InfoLength = 200; // a damaged file
    EXPECT_EQ(r.InfoTextBytes().size(), 103);
}

TEST(IndicatorBase, FindFreeRow) {
    IndicatorBase base;
    EXPECT_EQ(base.FindFreeRow(), 1);
    base[1].IdNumber = 5;
    base[3].IdNumber = 6;
    EXPECT_EQ(base.FindFreeRow(), 2);
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        base[row].IdNumber = static_cast<uint32_t>(row);
    }
    // With no free row the result is one past the last row, so callers must compare it with
    // RowCount before indexing.
    EXPECT_EQ(base.FindFreeRow(), 5001);
}

} // namespace
} // namespace analyzer

namespace analyzer {
namespace {

TEST(IndicatorRecord, ElementScansNeverReachTheIdentificationSlot) {
    struct Case {
        int count, lastScan, elements;
    };
    // The last scanned slot is the count capped at 15, and the elements are one less than the
    // count, from 0 to 15. Count 15 gives 15 and 14, while 16 gives 15 and 15.
    const Case cases[] = {{0, 0, 0},    {1, 1, 0},    {2, 2, 1},    {11, 11, 10},
                          {15, 15, 14}, {16, 15, 15}, {17, 15, 15}, {255, 15, 15}};
    for (const auto& c : cases) {
        IndicatorRecord r;
        r.ElementCount = static_cast<uint8_t>(c.count);
        EXPECT_EQ(r.LastScanSlot(), c.lastScan) << c.count;
        EXPECT_EQ(r.IndicationElements(), c.elements) << c.count;
    }
}

} // namespace
} // namespace analyzer
