#include "service/service_numbers.h"

#include "util/number_text.h"

#include <cmath>

namespace analyzer {

namespace {

constexpr double SecondsPerDay = 86400.0;

QString TwoDigits(int value) {
    // Two is a minimum width: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString VersionText(uint8_t first, uint8_t second, uint8_t third) {
    return TwoDigits(first) + QLatin1Char('.') + TwoDigits(second) + QLatin1Char('.') +
           TwoDigits(third);
}

QString ManufactureDateText(uint8_t year, uint8_t month, uint8_t day) {
    // The day is not padded: year 23, month 3, day 5 gives "5/03/2023".
    return QString::number(day) + QLatin1Char('/') + TwoDigits(month) + QStringLiteral("/20") +
           TwoDigits(year);
}

QString ClockTimeText(uint8_t hours, uint8_t minutes) {
    return QString::number(hours) + QLatin1Char(':') + TwoDigits(minutes);
}

double EnteredReal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok); // always the point, whatever the locale
    // Text that is no number, or an infinity or NaN, becomes 0.0, the same as a typed zero.
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<int64_t> EnteredWholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

int32_t ClockCorrectionMs(double hertz) {
    // An oscillator one millionth too fast gains 1000 * 0.000001 * 86400 = 86.4, rounded to 86 ms
    // a day; a slow one gives a negative result.
    return static_cast<int32_t>(
        RoundToInt(1000.0 * (hertz - NominalOscillatorHz) / NominalOscillatorHz * SecondsPerDay));
}

uint32_t OscillatorHundredths(double hertz) {
    return static_cast<uint32_t>(RoundToInt(100.0 * hertz));
}

int16_t SignedBigEndian16(uint8_t high, uint8_t low) {
    // Bytes 0xFF and 0xFE join to 0xFFFE, which as a signed number is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

QString SecondsPerDayText(int32_t correctionMs) {
    // Negated as a whole number: no "-0.000" for a zero correction.
    return FixedText(static_cast<double>(-static_cast<int64_t>(correctionMs)) / 1000.0, 6, 3);
}

} // namespace analyzer
