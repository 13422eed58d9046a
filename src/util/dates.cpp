/*
 * Counts days from 1 January 2000 and formats dates as text; Today takes the clock's local date
 * through DayNumberOf to DayNumber, which does all the summing.
 */
#include "util/dates.h"

#include "util/clock.h"

#include <array>

namespace analyzer {

namespace {

constexpr std::array<int, 12> OrdinaryMonths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 12> LeapMonths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

int32_t DayNumber(int year, int month, int day) {
    if (year < 2000) {
        year += 2000;
    }
    const uint8_t k = static_cast<uint8_t>(year - 2000);
    int32_t sum = 0;
    for (int y = 0; y < k; ++y) {
        sum += (y % 4 == 0) ? 366 : 365;
    }
    // k counts from 2000, itself a leap year, so k % 4 picks the same leap years as the loop
    // above.
    const auto& months = (k % 4 == 0) ? LeapMonths : OrdinaryMonths;
    for (int m = 1; m <= 12 && m != month; ++m) {
        sum += months[static_cast<size_t>(m - 1)];
    }
    // Day 1 adds nothing: 1 March 2012 is 4383 for twelve years plus 60 for January and February,
    // so 4443.
    return sum + day - 1;
}

QString DateText(int year, int month, int day) {
    if (year < 2000) {
        year += 2000;
    }
    return QStringLiteral("%1/%2/%3")
        .arg(day)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

int32_t DayNumberOf(const QDate& date) {
    int year = date.year();
    if (year > 2000) {
        year -= 2000;
    }
    return DayNumber(year, date.month(), date.day());
}

int32_t Today(const Clock& clock) {
    return DayNumberOf(clock.localDate());
}

} // namespace analyzer
