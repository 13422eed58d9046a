/*
 * Pins down how a stored record is chosen and how it is shown. Typed record numbers go through a
 * step forward, a step back or a plain check, which report error 0 on success, 20 for text that is
 * no usable integer and 21 for a number out of range. The display tests start from one hand-built
 * page, change a few of its bytes and compare the texts and panel states that come out. Each
 * builds its own page, so a change made in one cannot reach another.
 */
#include "memory/single_record.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// Numbers run from 0 to 499 and a step stops at either end: 499 +1 stays 499 and 0 -1 stays 0.
// Empty text counts as 0. The directions differ above the range: 600 +1 is refused with 21, while
// 600 -1 gives 599 without an error. A refused step returns the text 0.
TEST(SingleRecord, RecordNumberSteps) {
    struct Case {
        const char* text;
        bool next; // +1, otherwise -1
        const char* result;
        int error;
    };
    // Outer spaces and a leading plus are accepted and dropped from the result. Digits too long
    // for an integer are refused with 20, like letters, not with 21.
    const Case cases[] = {
        {"499", true, "499", 0}, {"0", true, "1", 0},
        {"", true, "1", 0},      {"600", true, "0", 21},
        {"-1", true, "0", 21},   {"abc", true, "0", 20},
        {"12a", true, "0", 20},  {"0", false, "0", 0},
        {"", false, "0", 0},     {"600", false, "599", 0},
        {"1", false, "0", 0},    {"-3", false, "0", 21},
        {"abc", false, "0", 20}, {" 17 ", true, "18", 0},
        {"+5", false, "4", 0},   {"99999999999999999999", true, "0", 20},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const RecordNumberStep step = c.next ? NextRecordNumber(text) : PreviousRecordNumber(text);
        EXPECT_EQ(step.text, QString::fromUtf8(c.result)) << c.text << (c.next ? " +1" : " -1");
        EXPECT_EQ(step.error, c.error) << c.text << (c.next ? " +1" : " -1");
    }
}

// Stricter than stepping: empty text is refused here instead of counting as 0. A refusal also
// leaves number at 0, so only the error tells it from a typed 0.
TEST(SingleRecord, RecordNumberValidation) {
    struct Case {
        const char* text;
        int number;
        int error;
    };
    const Case cases[] = {{"0", 0, 0},    {"499", 499, 0}, {"500", 0, 21},  {"-1", 0, 21},
                          {"", 0, 20},    {"1.5", 0, 20},  {"0x10", 0, 20}, {"007", 7, 0},
                          {"- 1", 0, 20}, {"+", 0, 20}};
    for (const auto& c : cases) {
        const auto check = CheckRecordNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(check.number, c.number) << c.text;
        EXPECT_EQ(check.error, c.error) << c.text;
    }
}

// Multi-byte values lie high byte first: 48 * 256 + 57 = 12345. Dates are year less 2000, month,
// day, and the date of element n starts at byte 3 * n. The zeroed remainder leaves elements 2 and
// 3 undated, which reads as intact.
RecordPage platePage() {
    RecordPage page{};
    page[0] = 20, page[1] = 6, page[2] = 1;            // initialised 1/06/2020
    page[3] = 21, page[4] = 7, page[5] = 5;            // element 1 on 5/07/2021
    page[48] = 0x00, page[49] = 0x30, page[50] = 0x39; // 12345
    page[51] = 4;                                      // three elements
    page[52] = 0x00, page[53] = 0xC8;                  // 200 micrometres
    page[54] = 19, page[55] = 12, page[56] = 25;
    return page;
}

TEST(SingleRecord, PlateIndicatorWithOneActivatedElement) {
    const RecordPageView v = DescribeRecordPage(platePage(), 100123);
    EXPECT_EQ(v.analyzer, QStringLiteral(" Анализатор № 100123"));
    EXPECT_EQ(v.idNumber, QStringLiteral("Номер: 12345"));
    EXPECT_EQ(v.madeDate, QStringLiteral("Дата выпуска: 25/12/2019"));
    EXPECT_EQ(v.elementCount, QStringLiteral("Количество эл. индикации: 3(4)"));
    EXPECT_EQ(v.thickness, QStringLiteral("Толщина одного эл.индикации: 200 мк"));
    EXPECT_EQ(v.initDate, QStringLiteral("Дата иниц.: 1/06/2020"));
    EXPECT_EQ(v.kind, QStringLiteral("Пластинчатый"));
    EXPECT_FALSE(v.firstThicknessShown);

    EXPECT_EQ(v.elements[0].text, QStringLiteral("1  5/07/2021"));
    EXPECT_EQ(v.elements[0].activated, true);
    EXPECT_EQ(v.elements[1].text, QStringLiteral("2 Целый"));
    EXPECT_EQ(v.elements[1].activated, false);
    EXPECT_EQ(v.elements[2].text, QStringLiteral("3 Целый"));
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(v.elements[i].visible, i < 3) << i;
    }
    // An unset activated is a third state beside true and false: the panel's colour is not decided
    // at all.
    for (size_t i = 3; i < 9; ++i) {
        EXPECT_EQ(v.elements[i].text, QStringLiteral(" ")) << i;
        EXPECT_FALSE(v.elements[i].activated.has_value()) << i;
    }
    EXPECT_TRUE(v.moreElements.isEmpty());
}

TEST(SingleRecord, MonolithShowsItsFirstThickness) {
    RecordPage page = platePage();
    // Filling bytes 57 to 60 is all that turns the plate page into a monolith; 0x012C is 256 + 44
    // = 300.
    page[57] = 0x01, page[58] = 0x2C; // 300
    page[59] = 0x00, page[60] = 0x32;
    const RecordPageView v = DescribeRecordPage(page, 1);
    EXPECT_EQ(v.kind, QStringLiteral("Монолитный"));
    EXPECT_TRUE(v.firstThicknessShown);
    EXPECT_EQ(v.firstThickness, QStringLiteral("Толщина первого эл. индикации: 300 мк"));
}

TEST(SingleRecord, UnbelievableElementCounts) {
    RecordPage page = platePage();
    page[51] = 0;
    RecordPageView v = DescribeRecordPage(page, 1);
    EXPECT_EQ(v.elementCount, QStringLiteral("Количество эл. индикации: -1(0)"));
    for (const auto& e : v.elements) {
        EXPECT_FALSE(e.visible);
    }
    // Element 1's hidden panel is filled as if there were one element; its colour stays.
    EXPECT_EQ(v.elements[0].text, QStringLiteral("1  5/07/2021"));
    EXPECT_FALSE(v.elements[0].activated.has_value());

    page[51] = 200; // all nine panels show, only the first is filled
    v = DescribeRecordPage(page, 1);
    for (const auto& e : v.elements) {
        EXPECT_TRUE(e.visible);
    }
    EXPECT_EQ(v.elements[0].activated, true);
    EXPECT_EQ(v.elements[1].text, QStringLiteral(" "));
    EXPECT_FALSE(v.elements[1].activated.has_value());
}

TEST(SingleRecord, ElementsBeyondTheNinthPanel) {
    RecordPage page = platePage();
    page[51] = 16;                             // fifteen elements
    page[30] = 22, page[31] = 2, page[32] = 3; // element 10
    const RecordPageView v = DescribeRecordPage(page, 1);
    EXPECT_TRUE(v.elements[8].visible);
    EXPECT_EQ(v.elements[8].text, QStringLiteral("9 Целый"));
    // Fifteen elements less nine panels leave six, so index 0 is element 10 and index 5 is element
    // 15. The assertion ends the test on a wrong size, before the list is indexed.
    ASSERT_EQ(v.moreElements.size(), 6);
    EXPECT_EQ(v.moreElements[0], QStringLiteral("10  3/02/2022"));
    EXPECT_EQ(v.moreElements[5], QStringLiteral("15 Целый"));
}

} // namespace
} // namespace analyzer
