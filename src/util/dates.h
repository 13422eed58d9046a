#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace analyzer {

// A stored date: year after 2000, month, day. A year byte of 0 means no date.
struct DateSlot {
    uint8_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;

    bool IsSet() const { return Year != 0; }
    bool operator==(const DateSlot&) const = default;
};

// Day count since 1 January 2000 (day 0) of a stored date. A year below 2000 is taken as
// 2000 + year; every fourth year from 2000 is a leap year (the analyzer knows no century rule).
// A month of 0 or above 12 counts the whole year.
int32_t DayNumber(int year, int month, int day);

// "5/03/2012": day without a leading zero, two-digit month, four-digit year.
QString DateText(int year, int month, int day);

// DayNumber of a calendar date.
int32_t DayNumberOf(const QDate& date);

// DayNumber of the current local date; the clock is injectable for tests.
class Clock;
int32_t Today(const Clock& clock);

} // namespace analyzer
