// Clock and settings: the real-time clock, the serial number, the converter's reference, the
// oscillator and its correction, the two modes, the date of manufacture, version, battery and
// the memory chip.

#include "sim/device_state.h"

namespace analyzer::sim {

namespace {

constexpr uint8_t FerroelectricChip = 102; // FM24256 writes without a delay

// A settings value as read back; a misreporting analyzer flips its lowest bit.
uint32_t Reported(const DeviceState& state, uint8_t command, uint32_t value) {
    return command == state.misreportedRead ? value ^ 1u : value;
}

Reply Read16Reply(const DeviceState& state, uint8_t command, int at) {
    const uint32_t value = Reported(state, command, state.Read16(at));
    return DataReply(command, 0, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

Reply Read24Reply(const DeviceState& state, uint8_t command, int at) {
    const uint32_t value = Reported(state, command, state.Read24(at));
    return DataReply(command, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value));
}

uint32_t Value24(const Request& request) {
    return static_cast<uint32_t>(request[1] << 16 | request[2] << 8 | request[3]);
}

uint32_t Value16(const Request& request) {
    return static_cast<uint32_t>(request[2] << 8 | request[3]);
}

// A new clock reading moves the offset from the time source; an impossible date or time is
// ignored as the clock chip would refuse it.
void SetClock(DeviceState& state, const QDateTime& wanted) {
    if (wanted.isValid()) {
        state.clockOffsetMs = state.now().msecsTo(wanted);
    }
}

Reply SetClockDate(DeviceState& state, const Request& request) {
    const QDate date(2000 + request[1], request[2], request[3]);
    if (date.isValid()) {
        SetClock(state, QDateTime(date, state.ClockTime().time()));
        // The analyzer remembers when its clock was last set and stops asking for it.
        state.memory[address::ClockSetDay] = request[3];
        state.memory[address::ClockSetDay + 1] = request[2];
        state.memory[address::ClockSetDay + 2] = request[1];
        state.memory[address::ClockResetFlag] = 0;
    }
    return DataReply(request[0]);
}

Reply SetClockTime(DeviceState& state, const Request& request) {
    const QTime time(request[1], request[2], request[3]);
    if (time.isValid()) {
        SetClock(state, QDateTime(state.ClockTime().date(), time));
    }
    return DataReply(request[0]);
}

Reply ClockTimeReply(const DeviceState& state) {
    const QTime time = state.ClockTime().time();
    return DataReply(18, static_cast<uint8_t>(time.hour()), static_cast<uint8_t>(time.minute()),
                     static_cast<uint8_t>(time.second()));
}

Reply ClockDateReply(const DeviceState& state) {
    const QDate date = state.ClockTime().date();
    return DataReply(19, static_cast<uint8_t>(date.year() - 2000),
                     static_cast<uint8_t>(date.month()), static_cast<uint8_t>(date.day()));
}

Reply SetFlag(DeviceState& state, const Request& request, int at) {
    state.memory[static_cast<size_t>(at)] = request[3] != 0 ? 1 : 0;
    return DataReply(request[0]);
}

} // namespace

std::optional<Reply> HandleSettingsCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    case 8:
        state.Write16(address::ClockCorrection, Value16(request));
        return DataReply(command);
    case 9:
        return SetClockTime(state, request);
    case 10:
        return SetClockDate(state, request);
    case 11:
        return Read16Reply(state, command, address::ClockCorrection);
    case 12:
        return Read24Reply(state, command, address::OscillatorFrequency);
    case 13:
        state.Write24(address::OscillatorFrequency, Value24(request));
        return DataReply(command);
    case 18:
        return ClockTimeReply(state);
    case 19:
        return ClockDateReply(state);
    case 25:
        state.Write16(address::ReferenceVoltage, Value16(request));
        return DataReply(command);
    case 26:
        return Read16Reply(state, command, address::ReferenceVoltage);
    case 33:
        state.Write24(address::SerialNumber, Value24(request));
        return DataReply(command);
    case 34:
        return Read24Reply(state, command, address::SerialNumber);
    case 42:
        return SetFlag(state, request, address::VirtualSpeedFlag);
    case 43:
        return DataReply(command, 0, 0, state.memory[address::VirtualSpeedFlag]);
    case 44:
        return SetFlag(state, request, address::ClockDisplayFlag);
    case 45:
        return DataReply(command, 0, 0, state.memory[address::ClockDisplayFlag]);
    case 46: // stored day, month, year
        state.memory[address::MadeDay] = request[3];
        state.memory[address::MadeDay + 1] = request[2];
        state.memory[address::MadeDay + 2] = request[1];
        return DataReply(command);
    case 47:
        return DataReply(command, state.memory[address::MadeDay + 2],
                         state.memory[address::MadeDay + 1], state.memory[address::MadeDay]);
    case 60:
        return DataReply(command, state.firmwareVersion[0], state.firmwareVersion[1],
                         state.firmwareVersion[2]);
    case 71:
        return DataReply(command, 0, state.memory[address::WriteDelayFlag], 0);
    case 72:
        state.memory[address::WriteDelayFlag] = request[2] == FerroelectricChip ? 0 : 1;
        return DataReply(command);
    case 75:
        return DataReply(command, 0, static_cast<uint8_t>(state.batteryMillivolts >> 8),
                         static_cast<uint8_t>(state.batteryMillivolts));
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
