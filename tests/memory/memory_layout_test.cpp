/*
 * Checks how the analyzer's 32768-byte memory is laid out and read, on images built by hand,
 * without a link or a window. The first tests ask for the name of single addresses, the next
 * decode one 64-byte record page, and the last put packed records back on their pages. They rest
 * on the same layout: a record byte lies at page * 64 + offset, one activity flag per page starts
 * at 32250, and numbers of several bytes are stored high byte first.
 */
#include "memory/memory_layout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace analyzer {
namespace {

// Bytes that are not listed stay zero, so a test names just the ones it depends on.
MemoryImage imageWith(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    MemoryImage image{};
    for (const auto& [address, value] : bytes) {
        image[static_cast<size_t>(address)] = value;
    }
    return image;
}

TEST(MemoryByteName, NamesEveryKindOfByte) {
    // The multi-byte values differ in their bytes, so a wrong order or width shows up: 0x01 0x2C
    // is 300, 0x01 0x02 0x03 is 66051 and 0x32 0x00 0x00 is 3276800.
    MemoryImage image = imageWith({{32246, 17},
                                   {32249, 3},
                                   {32750, 0x01},
                                   {32751, 0x2C},
                                   {32755, 0},
                                   {32757, 0x01},
                                   {32758, 0x02},
                                   {32759, 0x03},
                                   {32763, 0x32},
                                   {32764, 0x00},
                                   {32765, 0x00}});
    struct Case {
        int address;
        const char* name;
    };
    // Both ends of a field must give the same name and value, as 32750 and 32751 do. In a page the
    // offset picks the date: 13 is 3 * 4 + 1, the month of element 4, while offsets 0 to 2 are the
    // page's own initialisation date. Unnamed bytes and addresses outside 0 to 32767 give an empty
    // name.
    const Case cases[] = {
        {32000, ""},
        {32245, ""},
        {32246, "День установки даты = 17"},
        {32249, "Признак задержки для ПЗУ = True"},
        {32755, "Флаг индикации параметров часовой микросхемы = False"},
        {32750, "Счетчик активных записей = 300"},
        {32751, "Счетчик активных записей = 300"},
        {32757, "Серийный номер анализатора = 66051"},
        {32759, "Серийный номер анализатора = 66051"},
        {32765, "Частота часового генератора, умноженная на 100 = 3276800"},
        {32250, "Массив признаков активности записи"},
        {32749, "Массив признаков активности записи"},
        {0, "Год инициализации ИКП [0]"},
        {12 * 64 + 2, "День инициализации ИКП [12]"},
        {3, "Год активации ЭИ [0:1]"},
        {47, "День активации ЭИ [0:15]"},
        {12 * 64 + 13, "Месяц активации ЭИ [12:4]"},
        {12 * 64 + 52, "Толщина ЭИ [12]"},
        {12 * 64 + 53, "Толщина ЭИ [12]"},
        {50, "ИНН индикатора [0]"},
        {51, "Количество ЭИ [0]"},
        {56, "День выпуска ИКП [0]"},
        {58, "Толщина первого ЭИ монолита [0]"},
        {60, "Шаг изменения толщины ЭИ монолита [0]"},
        {61, ""},
        {62, ""},
        {63, "Признак неисправности ИКП [0]"},
        {31999, "Признак неисправности ИКП [499]"},
        {-1, ""},
        {32768, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryByteName(image, c.address), QString::fromUtf8(c.name))
            << "address " << c.address;
    }
}

TEST(MemoryByteName, ClockCorrectionIsSigned) {
    struct Case {
        uint8_t high, low;
        const char* value;
    };
    // The two bytes form a 16-bit two's complement number: 0xFF38 is 65336, and 65336 - 65536 is
    // -200.
    const Case cases[] = {{0x00, 0x80, "128"}, {0xFF, 0x38, "-200"}, {0x80, 0x00, "-32768"}};
    for (const auto& c : cases) {
        const auto image = imageWith({{32766, c.high}, {32767, c.low}});
        for (int address : {32766, 32767}) {
            EXPECT_EQ(MemoryByteName(image, address),
                      QStringLiteral("Корректирующий временной коэффициент = ") +
                          QString::fromUtf8(c.value));
        }
    }
}

TEST(RecordPage, DecodesEveryFieldBigEndian) {
    RecordPage page{};
    page[0] = 12, page[1] = 3, page[2] = 5;     // initialisation
    page[3] = 13, page[4] = 4, page[5] = 6;     // element 1
    page[45] = 20, page[46] = 1, page[47] = 31; // element 15
    // 0x0186A0 is 100000; the number takes three bytes, not four.
    page[48] = 0x01, page[49] = 0x86, page[50] = 0xA0;
    page[51] = 11;
    page[52] = 0x01, page[53] = 0xF4;
    page[54] = 11, page[55] = 12, page[56] = 1;
    page[57] = 0x00, page[58] = 0x64;
    page[59] = 0x00, page[60] = 0x0A;

    const auto d = DecodeRecordPage(page);
    EXPECT_EQ(d.IdNumber, 100000u);
    EXPECT_EQ(d.InitDate, (DateSlot{12, 3, 5}));
    EXPECT_EQ(d.ElementDates[0], (DateSlot{13, 4, 6}));
    // The array counts from zero while the page offsets count from element 1, so element 15 at
    // bytes 45 to 47 is entry 14.
    EXPECT_EQ(d.ElementDates[14], (DateSlot{20, 1, 31}));
    EXPECT_EQ(d.ElementCount, 11);
    EXPECT_EQ(d.ElementThickness, 500);
    EXPECT_EQ(d.MadeDate, (DateSlot{11, 12, 1}));
    EXPECT_EQ(d.FirstThickness, 100);
    EXPECT_EQ(d.ThicknessStep, 10);
    // The first thickness of 100 makes this page a monolith; zero in both of its bytes would make
    // it a plate.
    EXPECT_TRUE(d.IsMonolith);
    EXPECT_FALSE(d.IsFree);
}

TEST(RecordPage, FreeAndKind) {
    RecordPage page;
    // Filling the page with 0x55 makes all other fields look used, which proves that the three
    // number bytes alone decide whether it is free.
    page.fill(0x55);
    page[48] = page[49] = page[50] = 0;
    EXPECT_TRUE(IsFreePage(page)); // other bytes do not matter
    page[50] = 1;
    EXPECT_FALSE(IsFreePage(page));
    EXPECT_EQ(DecodeRecordPage(page).IdNumber, 1u);

    page[57] = page[58] = 0; // a step without a first thickness is still a plate
    EXPECT_FALSE(IsMonolithPage(page));
    page[57] = 1;
    EXPECT_TRUE(IsMonolithPage(page));
}

TEST(PackedRecords, PlacedByTheActivityFlags) {
    ActivityFlags flags{};
    flags[2] = 1;
    // Any of these nonzero values marks a page as active, not just 1.
    flags[7] = 0xFF;
    flags[499] = 1;
    std::vector<uint8_t> packed(3 * 64);
    for (size_t k = 0; k < 3; ++k) {
        std::fill_n(packed.begin() + static_cast<std::ptrdiff_t>(k * 64), 64,
                    static_cast<uint8_t>(k + 1));
    }
    EXPECT_EQ(PackedRecordPages(flags, 3), (std::vector<int>{2, 7, 499}));
    const auto area = PlacePackedRecords(flags, 3, packed);
    EXPECT_EQ(area[2 * 64], 1);
    EXPECT_EQ(area[2 * 64 + 63], 1);
    EXPECT_EQ(area[7 * 64], 2);
    EXPECT_EQ(area[499 * 64 + 63], 3);
    // The sum over the whole area shows that nothing was written outside the three pages: 64 * 6
    // is 384.
    EXPECT_EQ(std::accumulate(area.begin(), area.end(), 0), 64 * (1 + 2 + 3));
}

TEST(PackedRecords, TooFewFlagsOrBytesDropTheRest) {
    ActivityFlags flags{};
    flags[10] = 1;
    std::vector<uint8_t> packed(4 * 64, 9);
    // More records than flags: placing stops after page 499, the rest is dropped.
    EXPECT_EQ(PackedRecordPages(flags, 4), (std::vector<int>{10}));
    const auto area = PlacePackedRecords(flags, 4, packed);
    // One flag gives one placed page of nines, 576 in all, although four records were delivered.
    EXPECT_EQ(std::accumulate(area.begin(), area.end(), 0), 64 * 9);

    // A count larger than the bytes delivered places only whole records.
    flags.fill(1);
    // 100 bytes hold one whole record and 36 bytes of the next. Page 1 has its flag set but stays
    // zero, since a partial record is not placed.
    const auto partial = PlacePackedRecords(flags, 4, std::span(packed).first(100));
    EXPECT_EQ(partial[0], 9);
    EXPECT_EQ(partial[64], 0);
    EXPECT_TRUE(PackedRecordPages(flags, 0).empty());
}

} // namespace
} // namespace analyzer
