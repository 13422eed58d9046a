// The image a new indicator is programmed with, and the engineer's entries that describe it.
#include "programming/indicator_image.h"
#include "programming/programming_entries.h"

#include <gtest/gtest.h>

#include <vector>

namespace analyzer {
namespace {

// Both ends are inclusive, so 48 to 50 gives three bytes. Nothing checks the range: from must not
// exceed to, and to must stay within the image. Widening to int makes a failed comparison print
// numbers, not characters.
std::vector<int> Bytes(const IndicatorImage& image, int from, int to) {
    return {image.begin() + from, image.begin() + to + 1};
}

// The first three arguments follow the order in which the entries are checked; first is the first
// element's thickness and matters only for a monolith.
ProgrammingEntries Entries(const char* count, const char* thickness, const char* number,
                           const char* first, bool monolith = true) {
    return {QString::fromUtf8(count), QString::fromUtf8(thickness), QString::fromUtf8(number),
            QString::fromUtf8(first), monolith};
}

// For entries that must be accepted. A refusal fails the expectation, and std::get then throws
// because the variant holds the refusal text, so no image is formed from bad entries.
IndicatorImage ImageOf(const ProgrammingEntries& entries, QDate date = QDate(2024, 3, 5)) {
    const auto read = ReadProgrammingEntries(entries);
    EXPECT_TRUE(std::holds_alternative<IndicatorIdentity>(read));
    return FormIndicatorImage(std::get<IndicatorIdentity>(read), date);
}

// From byte 48 the image holds the number in three bytes, the count as typed, the thickness in two
// bytes, then year less 2000, month and day. IndicatorNumberOf must reverse the number's packing:
// 48 * 256 + 57 = 12345.
TEST(IndicatorImage, MonolithProgrammedOnTheFifthOfMarch2024) {
    const IndicatorImage image = ImageOf(Entries("9", "100", "12345", "200"));
    EXPECT_EQ(Bytes(image, 48, 60),
              (std::vector<int>{0, 48, 57, 9, 0, 100, 24, 3, 5, 0, 200, 0, 100}));
    // The field record and the tail stay empty.
    EXPECT_EQ(Bytes(image, 0, 47), std::vector<int>(48, 0));
    EXPECT_EQ(Bytes(image, 61, 63), std::vector<int>(3, 0));
    EXPECT_EQ(IndicatorNumberOf(image), 12345u);
}

TEST(IndicatorImage, PlateIndicatorKeepsNoThicknessStep) {
    // Unchecked "Монолит": whatever the first-element entry holds is neither checked nor kept.
    for (const char* first : {"200", "", "abc", "9999"}) {
        const IndicatorImage image =
            ImageOf(Entries("16", "300", "7", first, false), QDate(2031, 12, 31));
        // Bytes 57 to 63 stay zero for a plate, even when the ignored entry is a valid 200. The
        // thickness 300 needs both its bytes: 1 * 256 + 44.
        EXPECT_EQ(Bytes(image, 48, 63),
                  (std::vector<int>{0, 0, 7, 16, 1, 44, 31, 12, 31, 0, 0, 0, 0, 0, 0, 0}))
            << first;
    }
}

// The number is accepted as a signed 32-bit value, but three bytes are kept, high byte first:
// 70000 = 1 * 65536 + 17 * 256 + 112. Different entries can therefore end up alike: 16777215 and
// -1 both give 255, 255, 255, and 16777216 gives zeros.
TEST(IndicatorImage, NumberKeepsItsLow24Bits) {
    const struct {
        const char* typed;
        std::vector<int> bytes;
    } cases[] = {
        {"70000", {1, 17, 112}},    {"16777216", {0, 0, 0}},  {"16777215", {255, 255, 255}},
        {"-1", {255, 255, 255}},    {"+5", {0, 0, 5}},        {"2147483647", {255, 255, 255}},
        {"-2147483648", {0, 0, 0}}, {" 12345 ", {0, 48, 57}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(ImageOf(Entries("9", "100", c.typed, "200")), 48, 50), c.bytes) << c.typed;
    }
}

// The accepted ranges are 2 to 16 elements, 50 to 300 for both thicknesses, and a signed 32-bit
// number. Values must be checked before they are narrowed: 258 cut to a byte would be 2, and 65586
// cut to 16 bits would be 50, both of which would pass. A sign is refused in the count, although
// the number may carry one.
TEST(ProgrammingEntries, BoundariesOfEachEntry) {
    const QString count = QStringLiteral("Не введено или неверное количество ИЭ ИКП");
    const QString thickness = QStringLiteral("Не введена или неверная толщина ИЭ ИКП");
    const QString number = QStringLiteral("Не введен или неверный номер ИКП");
    const QString step = QStringLiteral("Не введен или неверный шаг толщины ИЭ ИКП");
    const struct {
        ProgrammingEntries entries;
        QString refusal; // empty: accepted
    } cases[] = {
        {Entries("2", "50", "1", "50"), {}},
        {Entries("16", "300", "1", "300"), {}},
        {Entries("1", "100", "1", "200"), count},
        {Entries("17", "100", "1", "200"), count},
        {Entries("258", "100", "1", "200"), count},
        {Entries("", "100", "1", "200"), count},
        {Entries("+9", "100", "1", "200"), count},
        {Entries("-9", "100", "1", "200"), count},
        {Entries("9.0", "100", "1", "200"), count},
        {Entries("٩", "100", "1", "200"), count}, // a digit, but not a decimal one of ours
        {Entries("9", "49", "1", "200"), thickness},
        {Entries("9", "301", "1", "200"), thickness},
        {Entries("9", "65586", "1", "200"), thickness},
        {Entries("9", "99999999999999999999", "1", "200"), thickness},
        {Entries("9", "100", "", "200"), number},
        {Entries("9", "100", "2147483648", "200"), number},
        {Entries("9", "100", "-2147483649", "200"), number},
        {Entries("9", "100", "12 345", "200"), number},
        {Entries("9", "100", "$3039", "200"), number},
        {Entries("9", "100", "-", "200"), number},
        {Entries("9", "100", "1", "49"), step},
        {Entries("9", "100", "1", "301"), step},
        {Entries("9", "100", "1", ""), step},
        // The first failure wins, in the order count, thickness, number, first thickness.
        {Entries("0", "0", "x", "0"), count},
        {Entries("9", "0", "x", "0"), thickness},
        {Entries("9", "100", "x", "0"), number},
    };
    for (const auto& c : cases) {
        const auto read = ReadProgrammingEntries(c.entries);
        // Acceptance is turned into an empty string, so that one comparison covers both outcomes.
        const QString refusal =
            std::holds_alternative<QString>(read) ? std::get<QString>(read) : QString();
        EXPECT_EQ(refusal, c.refusal) << c.entries.elementCount.toStdString() << " "
                                      << c.entries.elementThickness.toStdString() << " "
                                      << c.entries.indicatorNumber.toStdString() << " "
                                      << c.entries.firstThickness.toStdString();
    }
}

// One non-zero byte is enough to count as a date. The cases sit on both sides of each edge: bytes
// 0 to 2 lie before the element dates and byte 48 starts the identity. The 45 bytes between them
// hold fifteen dates of three bytes.
TEST(IndicatorImage, CorrosionDatesLieInBytes3To47) {
    const struct {
        int index;
        bool dated;
    } cases[] = {{0, false}, {1, false},  {2, false},  {3, true},
                 {47, true}, {48, false}, {60, false}, {63, false}};
    for (const auto& c : cases) {
        IndicatorImage image{};
        image[static_cast<size_t>(c.index)] = 1;
        EXPECT_EQ(HoldsCorrosionDates(image), c.dated) << c.index;
    }
    EXPECT_FALSE(HoldsCorrosionDates(IndicatorImage{}));
}

} // namespace
} // namespace analyzer
