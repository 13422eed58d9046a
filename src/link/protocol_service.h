#pragma once

#include "link/protocol.h"
#include "util/dates.h"

#include <cstdint>

namespace analyzer {

// The analyzer's own settings: its clock, the oscillator and its correction, the converter's
// reference, the serial number, the two modes, the date of manufacture, the memory chip, the
// write delay and the battery; and single memory bytes. Every command here waits 100 ms to send
// and stalls after 200 ms.

// The analyzer clock's time of day as it reports it.
struct ClockTime {
    uint8_t Hours = 0;
    uint8_t Minutes = 0;
};

// Command 8: the clock correction, signed milliseconds per day (its low 16 bits are sent).
Answer<void> SetClockCorrection(AnalyzerLink& link, int32_t correctionMs);
// Command 11: the clock correction, signed 16-bit milliseconds per day.
Answer<int16_t> ReadClockCorrection(AnalyzerLink& link);
// Command 13: the clock oscillator's frequency in hundredths of a hertz (24 bits sent).
Answer<void> SetOscillator(AnalyzerLink& link, uint32_t hundredthsHz);
// Command 12: the clock oscillator's frequency in hundredths of a hertz.
Answer<uint32_t> ReadOscillator(AnalyzerLink& link);

// Command 10: the clock's date (year after 2000, month, day).
Answer<void> SetClockDate(AnalyzerLink& link, DateSlot date);
// Command 9: the clock's time of day.
Answer<void> SetClockTime(AnalyzerLink& link, uint8_t hours, uint8_t minutes, uint8_t seconds);
// Command 19: the clock's date.
Answer<DateSlot> ReadClockDate(AnalyzerLink& link);
// Command 18: the clock's hours and minutes.
Answer<ClockTime> ReadClockTime(AnalyzerLink& link);

// Command 25: the converter's reference voltage in millivolts.
Answer<void> SetReferenceVoltage(AnalyzerLink& link, uint16_t millivolts);
// Command 26: the converter's reference voltage in millivolts.
Answer<uint16_t> ReadReferenceVoltage(AnalyzerLink& link);

// Command 33: the serial number (its low 24 bits are sent).
Answer<void> WriteSerialNumber(AnalyzerLink& link, uint32_t serialNumber);
// Command 46: the date of manufacture (year after 2000, month, day).
Answer<void> SetManufactureDate(AnalyzerLink& link, DateSlot date);

// Command 42: the analyzer's own virtual corrosion speed calculation switched on or off.
Answer<void> SetVirtualSpeed(AnalyzerLink& link, bool on);
// Command 43: whether the analyzer's own virtual corrosion speed calculation is on.
Answer<bool> ReadVirtualSpeed(AnalyzerLink& link);
// Command 44: the analyzer's display of its clock chip's parameters switched on or off.
Answer<void> SetClockChipDisplay(AnalyzerLink& link, bool on);
// Command 45: whether the analyzer displays its clock chip's parameters.
Answer<bool> ReadClockChipDisplay(AnalyzerLink& link);

// Command 72: the memory chip the analyzer is built with (FerroelectricChipCode or
// EepromChipCode); new command set.
Answer<void> SetChipType(AnalyzerLink& link, uint8_t chipCode);
// Command 71: whether the memory chip needs a write delay; new command set.
Answer<bool> ReadWriteDelay(AnalyzerLink& link);
// Command 75: the battery's millivolts; new command set, unknown to analyzers without a
// battery gauge.
Answer<uint16_t> ReadBatteryVoltage(AnalyzerLink& link);

// Command 20: one byte of the analyzer's memory.
Answer<uint8_t> ReadMemoryByte(AnalyzerLink& link, int address);

} // namespace analyzer
