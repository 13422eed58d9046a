// Clock and settings: the real-time clock, the serial number, the converter's reference, the
// oscillator and its correction, the two modes, the date of manufacture, version, battery and
// the memory chip.

#include "sim/device_state.h"

namespace analyzer::sim {

namespace {

// A settings value as read back; a misreporting analyzer flips its lowest bit.
uint32_t Reported(const DeviceState& state, uint8_t command, uint32_t value) {
    // Flipping the bit turns 2500 into 2501 and 2501 into 2500. Only the answer changes; the
    // stored value stays intact, so a write followed by a read-back shows a mismatch of one.
    return command == state.misreportedRead ? value ^ 1u : value;
}

// The value travels high byte first in the last two data bytes, the same places Value16 takes it
// from, so a written value reads back unchanged unless this command is the misreported one.
Reply Read16Reply(const DeviceState& state, uint8_t command, int at) {
    const uint32_t value = Reported(state, command, state.Read16(at));
    return DataReply(command, 0, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

// Three-byte counterpart of Read16Reply, matching the byte order of Value24.
Reply Read24Reply(const DeviceState& state, uint8_t command, int at) {
    const uint32_t value = Reported(state, command, state.Read24(at));
    return DataReply(command, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value));
}

// High byte first: 0x01, 0x86, 0xA0 gives 0x0186A0, or 100000. The bytes widen to int before
// shifting, so nothing is lost.
uint32_t Value24(const Request& request) {
    return static_cast<uint32_t>(request[1] << 16 | request[2] << 8 | request[3]);
}

// request[1] plays no part; 0x09 and 0xC4 in the last two bytes give 2500.
uint32_t Value16(const Request& request) {
    return static_cast<uint32_t>(request[2] << 8 | request[3]);
}

// A new clock reading moves the offset from the time source; an impossible date or time is
// ignored as the clock chip would refuse it.
void SetClock(DeviceState& state, const QDateTime& wanted) {
    // msecsTo returns 0 for an invalid date-time, so without this check a bad request would wipe
    // the existing offset instead of being ignored.
    if (wanted.isValid()) {
        // Positive when the wanted time is ahead of the source: a source at 12:00:00 set to
        // 12:00:05 gives 5000.
        state.clockOffsetMs = state.now().msecsTo(wanted);
    }
}

Reply SetClockDate(DeviceState& state, const Request& request) {
    // The year arrives as an offset from 2000. 24, 2, 29 is accepted as a leap day, while 23, 2,
    // 29 fails the check and changes neither the clock nor the remembered date.
    const QDate date(2000 + request[1], request[2], request[3]);
    if (date.isValid()) {
        // Keeps the time of day the clock shows now, so date and time can be set by separate
        // commands.
        SetClock(state, QDateTime(date, state.ClockTime().time()));
        // The analyzer remembers when its clock was last set and stops asking for it.
        state.memory[MemoryAddress::ClockSetDay] = request[3];
        // Stored as day, month, year, the reverse of the order in the request.
        state.memory[MemoryAddress::ClockSetDay + 1] = request[2];
        state.memory[MemoryAddress::ClockSetDay + 2] = request[1];
        state.memory[MemoryAddress::ClockResetFlag] = 0;
    }
    return DataReply(request[0]);
}

// Keeps the current date and replaces only the time of day. Unlike SetClockDate it leaves the
// remembered set date and the reset flag untouched, so setting the time alone does not clear that
// flag.
Reply SetClockTime(DeviceState& state, const Request& request) {
    const QTime time(request[1], request[2], request[3]);
    if (time.isValid()) {
        SetClock(state, QDateTime(state.ClockTime().date(), time));
    }
    return DataReply(request[0]);
}

Reply ClockTimeReply(const DeviceState& state) {
    const QTime time = state.ClockTime().time();
    return DataReply(Cmd::ReadClockTime, static_cast<uint8_t>(time.hour()),
                     static_cast<uint8_t>(time.minute()), static_cast<uint8_t>(time.second()));
}

// Year, month, day, with the year again counted from 2000, the same order SetClockDate takes.
Reply ClockDateReply(const DeviceState& state) {
    const QDate date = state.ClockTime().date();
    return DataReply(Cmd::ReadClockDate, static_cast<uint8_t>(date.year() - 2000),
                     static_cast<uint8_t>(date.month()), static_cast<uint8_t>(date.day()));
}

// Any nonzero last byte is stored as 1, so reading the flag back gives 1 even if the host sent 5.
Reply SetFlag(DeviceState& state, const Request& request, int at) {
    state.memory[static_cast<size_t>(at)] = request[3] != 0 ? 1 : 0;
    return DataReply(request[0]);
}

} // namespace

std::optional<Reply> HandleSettingsCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    // Command 8: the clock correction set.
    case Cmd::SetClockCorrection:
        state.Write16(MemoryAddress::ClockCorrection, Value16(request));
        return DataReply(command);
    // Command 9: the clock's time of day set.
    case Cmd::SetTime:
        return SetClockTime(state, request);
    // Command 10: the clock's date set.
    case Cmd::SetDate:
        return SetClockDate(state, request);
    // Command 11: the clock correction read.
    case Cmd::ReadClockCorrection:
        return Read16Reply(state, command, MemoryAddress::ClockCorrection);
    // Command 12: the clock oscillator's frequency read.
    case Cmd::ReadOscillator:
        return Read24Reply(state, command, MemoryAddress::OscillatorFrequency);
    // Command 13: the clock oscillator's frequency set.
    case Cmd::SetOscillator:
        state.Write24(MemoryAddress::OscillatorFrequency, Value24(request));
        return DataReply(command);
    // Command 18: the clock's hours and minutes.
    case Cmd::ReadClockTime:
        return ClockTimeReply(state);
    // Command 19: the clock's date.
    case Cmd::ReadClockDate:
        return ClockDateReply(state);
    // Command 25: the reference voltage set.
    case Cmd::SetReferenceVoltage:
        state.Write16(MemoryAddress::ReferenceVoltage, Value16(request));
        return DataReply(command);
    // Command 26: the reference voltage read.
    case Cmd::ReadReferenceVoltage:
        return Read16Reply(state, command, MemoryAddress::ReferenceVoltage);
    // Command 33: the serial number written.
    case Cmd::WriteSerialNumber:
        state.Write24(MemoryAddress::SerialNumber, Value24(request));
        return DataReply(command);
    // Command 34: the serial number read.
    case Cmd::ReadSerialNumber:
        return Read24Reply(state, command, MemoryAddress::SerialNumber);
    // Command 42: the virtual corrosion speed calculation switched.
    case Cmd::SetVirtualSpeed:
        return SetFlag(state, request, MemoryAddress::VirtualSpeedFlag);
    // Command 43: whether the virtual corrosion speed calculation is on.
    case Cmd::ReadVirtualSpeed:
        return DataReply(command, 0, 0, state.memory[MemoryAddress::VirtualSpeedFlag]);
    // Command 44: the clock chip's display switched.
    case Cmd::SetClockChipDisplay:
        return SetFlag(state, request, MemoryAddress::ClockDisplayFlag);
    // Command 45: whether the clock chip's display is on.
    case Cmd::ReadClockChipDisplay:
        return DataReply(command, 0, 0, state.memory[MemoryAddress::ClockDisplayFlag]);
    // Command 46: the date of manufacture set; stored day, month, year.
    case Cmd::SetManufactureDate:
        state.memory[MemoryAddress::MadeDay] = request[3];
        state.memory[MemoryAddress::MadeDay + 1] = request[2];
        state.memory[MemoryAddress::MadeDay + 2] = request[1];
        return DataReply(command);
    // Command 47: the date of manufacture read.
    case Cmd::ReadManufactureDate:
        return DataReply(command, state.memory[MemoryAddress::MadeDay + 2],
                         state.memory[MemoryAddress::MadeDay + 1],
                         state.memory[MemoryAddress::MadeDay]);
    // Command 60: the software version.
    case Cmd::ReadSoftwareVersion:
        return DataReply(command, state.firmwareVersion[0], state.firmwareVersion[1],
                         state.firmwareVersion[2]);
    // Command 71: whether the memory chip needs a write delay.
    case Cmd::ReadWriteDelay:
        return DataReply(command, 0, state.memory[MemoryAddress::WriteDelayFlag], 0);
    // Command 72: the memory chip type set.
    case Cmd::SetChipType:
        state.memory[MemoryAddress::WriteDelayFlag] = request[2] == FerroelectricChipCode ? 0 : 1;
        return DataReply(command);
    // Command 75: the battery voltage.
    case Cmd::ReadBatteryVoltage:
        return DataReply(command, 0, static_cast<uint8_t>(state.batteryMillivolts >> 8),
                         static_cast<uint8_t>(state.batteryMillivolts));
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
