#include "support/test_clock.h"
#include "util/dates.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

struct DayCase {
    int year, month, day;
    int32_t expected;
};

TEST(DayNumber, KnownDays) {
    const DayCase cases[] = {
        {0, 1, 1, 0},
        {2000, 1, 1, 0},
        {0, 12, 31, 365},
        {4, 3, 1, 1521},
        {1, 1, 1, 366},
        {12, 2, 29, 4442},
        {12, 3, 1, 4443},
        {13, 2, 28, 4807},
        {13, 3, 1, 4808},
        {2013, 3, 1, 4808},
        // The analyzer's calendar has no century rule: 2100 is a leap year.
        {100, 3, 1, DayNumber(100, 2, 29) + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(DayNumber, OddMonthsSumTheWholeYear) {
    // Month 0 and months above 12 count every month of the year (2000 is a leap year).
    EXPECT_EQ(DayNumber(0, 0, 0), 365);
    EXPECT_EQ(DayNumber(0, 13, 1), 366);
    EXPECT_EQ(DayNumber(1, 0, 1), 366 + 365);
    EXPECT_EQ(DayNumber(5, 3, 0), DayNumber(5, 2, 28));
}

TEST(DateText, Formats) {
    EXPECT_EQ(DateText(12, 3, 5), QStringLiteral("5/03/2012"));
    EXPECT_EQ(DateText(2012, 11, 30), QStringLiteral("30/11/2012"));
    EXPECT_EQ(DateText(0, 0, 0), QStringLiteral("0/00/2000"));
}

TEST(Today, UsesTheInjectedDate) {
    test::TestClock clock;
    clock.date = QDate(2012, 3, 1);
    EXPECT_EQ(Today(clock), 4443);
    clock.date = QDate(2000, 1, 1);
    EXPECT_EQ(Today(clock), 0);
}

} // namespace
} // namespace analyzer
