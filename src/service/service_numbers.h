#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace analyzer {

// The analyzer's clock chip runs from a 32768 Hz oscillator.
constexpr double NominalOscillatorHz = 32768.0;

// "12.07.23": the three bytes of a software version, two digits each.
QString VersionText(uint8_t first, uint8_t second, uint8_t third);

// "9/03/2005": a date of manufacture as the analyzer reports it (year after 2000, month, day).
QString ManufactureDateText(uint8_t year, uint8_t month, uint8_t day);

// "9:05": the analyzer clock's hours and minutes.
QString ClockTimeText(uint8_t hours, uint8_t minutes);

// A typed real number with a point as decimal separator. Anything that is not a finite number
// counts as 0, so it falls outside every accepted range.
double EnteredReal(const QString& text);

// A typed whole decimal number (spaces around it allowed); nullopt when it is none.
std::optional<int64_t> EnteredWholeNumber(const QString& text);

// Clock correction in milliseconds per day for a measured oscillator frequency, rounded to the
// nearest whole number: 1000 x (f - 32768) / 32768 x 86400. Not narrowed to 16 bits.
int32_t ClockCorrectionMs(double hertz);
// The frequency as the analyzer keeps it: hundredths of a hertz, rounded.
uint32_t OscillatorHundredths(double hertz);
// The analyzer keeps the correction in a signed 16-bit field.
constexpr bool CorrectionFitsTheAnalyzer(int32_t correctionMs) {
    return correctionMs >= INT16_MIN && correctionMs <= INT16_MAX;
}

// Reply bytes 2, 3 read as a signed 16-bit big-endian number.
int16_t SignedBigEndian16(uint8_t high, uint8_t low);

// The correction shown to people, with its sign inverted, in seconds per day: "%6.3f" of -c/1000.
QString SecondsPerDayText(int32_t correctionMs);

} // namespace analyzer
