#include "link/protocol_service.h"

namespace analyzer {

namespace {

constexpr ExchangeTimes ServiceTimes{100, 200};

Answer<ShortReply> Ask(AnalyzerLink& link, uint8_t command, uint8_t p1 = 0, uint8_t p2 = 0,
                       uint8_t p3 = 0) {
    return AskShort(link, {command, p1, p2, p3}, ServiceTimes);
}

Answer<void> Acknowledged(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised};
}

// Numbers of two and three bytes as the requests carry them, high byte first.
uint8_t Byte(uint32_t value, int shift) {
    // The cast keeps the low 8 bits after the shift: for 0x012345 the shifts 16, 8 and 0 give
    // 0x01, 0x23 and 0x45.
    return static_cast<uint8_t>(value >> shift);
}

Answer<DateSlot> DateReply(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised, {reply.value[1], reply.value[2], reply.value[3]}};
}

// A mode switch reads as on when byte 3 is not 0.
Answer<bool> SwitchReply(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised, reply.value[3] != 0};
}

} // namespace

// Command 8: the clock correction set.
Answer<void> SetClockCorrection(AnalyzerLink& link, int32_t correctionMs) {
    // Two's complement carries the sign: -2 becomes 0xFFFE and goes out as 0xFF, 0xFE. Beyond
    // -32768 to 32767 the upper bits are lost: 40000 is sent as 0x9C40, which reads as -25536 in
    // signed 16 bits.
    const auto bits = static_cast<uint16_t>(correctionMs);
    return Acknowledged(Ask(link, Cmd::SetClockCorrection, 0, Byte(bits, 8), Byte(bits, 0)));
}

// Command 11: the clock correction read.
Answer<int16_t> ReadClockCorrection(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadClockCorrection);
    // The cast brings the sign back: 0xFFFE gives -2.
    return {reply.code, reply.recognised, static_cast<int16_t>(ReplyNumber16(reply.value))};
}

// Command 13: the clock oscillator's frequency set.
Answer<void> SetOscillator(AnalyzerLink& link, uint32_t hundredthsHz) {
    // 32768 Hz is 3276800 hundredths, 0x320000, sent as 0x32, 0x00, 0x00. The largest value three
    // bytes hold is 16777215.
    return Acknowledged(Ask(link, Cmd::SetOscillator, Byte(hundredthsHz, 16), Byte(hundredthsHz, 8),
                            Byte(hundredthsHz, 0)));
}

// Command 12: the clock oscillator's frequency read.
Answer<uint32_t> ReadOscillator(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadOscillator);
    return {reply.code, reply.recognised, ReplyNumber24(reply.value)};
}

// Command 10: the clock's date set.
Answer<void> SetClockDate(AnalyzerLink& link, DateSlot date) {
    return Acknowledged(Ask(link, Cmd::SetDate, date.Year, date.Month, date.Day));
}

// Command 9: the clock's time of day set.
Answer<void> SetClockTime(AnalyzerLink& link, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return Acknowledged(Ask(link, Cmd::SetTime, hours, minutes, seconds));
}

// Command 19: the clock's date.
Answer<DateSlot> ReadClockDate(AnalyzerLink& link) {
    return DateReply(Ask(link, Cmd::ReadClockDate));
}

// Command 18: the clock's hours and minutes.
Answer<ClockTime> ReadClockTime(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadClockTime);
    return {reply.code, reply.recognised, {reply.value[1], reply.value[2]}};
}

// Command 25: the reference voltage set.
Answer<void> SetReferenceVoltage(AnalyzerLink& link, uint16_t millivolts) {
    // Sixteen bits fill the last two parameters, so the first stays 0: 2500 mV is 0x09C4, sent as
    // 0x09, 0xC4.
    return Acknowledged(
        Ask(link, Cmd::SetReferenceVoltage, 0, Byte(millivolts, 8), Byte(millivolts, 0)));
}

// Command 26: the reference voltage read.
Answer<uint16_t> ReadReferenceVoltage(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadReferenceVoltage);
    return {reply.code, reply.recognised, ReplyNumber16(reply.value)};
}

// Command 33: the serial number written.
Answer<void> WriteSerialNumber(AnalyzerLink& link, uint32_t serialNumber) {
    return Acknowledged(Ask(link, Cmd::WriteSerialNumber, Byte(serialNumber, 16),
                            Byte(serialNumber, 8), Byte(serialNumber, 0)));
}

// Command 46: the date of manufacture set.
Answer<void> SetManufactureDate(AnalyzerLink& link, DateSlot date) {
    return Acknowledged(Ask(link, Cmd::SetManufactureDate, date.Year, date.Month, date.Day));
}

// Command 42: the virtual corrosion speed calculation switched.
Answer<void> SetVirtualSpeed(AnalyzerLink& link, bool on) {
    return Acknowledged(Ask(link, Cmd::SetVirtualSpeed, 0, 0, on ? 1 : 0));
}

// Command 43: whether the virtual corrosion speed calculation is on.
Answer<bool> ReadVirtualSpeed(AnalyzerLink& link) {
    return SwitchReply(Ask(link, Cmd::ReadVirtualSpeed));
}

// Command 44: the clock chip's display switched.
Answer<void> SetClockChipDisplay(AnalyzerLink& link, bool on) {
    return Acknowledged(Ask(link, Cmd::SetClockChipDisplay, 0, 0, on ? 1 : 0));
}

// Command 45: whether the clock chip's display is on.
Answer<bool> ReadClockChipDisplay(AnalyzerLink& link) {
    return SwitchReply(Ask(link, Cmd::ReadClockChipDisplay));
}

// Command 72: the memory chip type set.
Answer<void> SetChipType(AnalyzerLink& link, uint8_t chipCode) {
    return Acknowledged(Ask(link, Cmd::SetChipType, 0, chipCode, 0));
}

// Command 71: whether the memory chip needs a write delay.
Answer<bool> ReadWriteDelay(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadWriteDelay);
    // This flag sits in byte 2, not in byte 3 where SwitchReply looks, so that helper cannot serve
    // here.
    return {reply.code, reply.recognised, reply.value[2] != 0};
}

// Command 75: the battery voltage.
Answer<uint16_t> ReadBatteryVoltage(AnalyzerLink& link) {
    const auto reply = Ask(link, Cmd::ReadBatteryVoltage);
    return {reply.code, reply.recognised, ReplyNumber16(reply.value)};
}

// Command 20: one memory byte read.
Answer<uint8_t> ReadMemoryByte(AnalyzerLink& link, int address) {
    const auto reply = Ask(link, Cmd::ReadMemoryByte, HighByte(address), LowByte(address));
    return {reply.code, reply.recognised, reply.value[3]};
}

} // namespace analyzer
