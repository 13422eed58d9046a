// The transfer buffer (both command generations) and the indicator in the programming socket.
// The analyzer reaches the indicator only in its indicator-programming mode.

#include "sim/device_state.h"

namespace analyzer::sim {

namespace {

// The index is a raw request byte, so it can be anything up to 255; 63 is the last one that may
// touch the 64-byte transfer buffer.
bool ValidIndex(uint8_t index) {
    return index < 64;
}

// An index past the end stores nothing, yet the reply is the same as for a stored byte. Echoing
// request[0] lets both command generations share this function.
Reply StoreBufferByte(DeviceState& state, const Request& request) {
    if (ValidIndex(request[2])) {
        state.transferBuffer[request[2]] = request[3];
    }
    return DataReply(request[0]);
}

// An index past the end answers 0, which the host cannot tell from a stored zero.
Reply BufferByte(const DeviceState& state, const Request& request) {
    const uint8_t value = ValidIndex(request[2]) ? state.transferBuffer[request[2]] : 0;
    return DataReply(request[0], 0, 0, value);
}

bool IndicatorReachable(const DeviceState& state) {
    return state.programmingMode && state.indicator.connected;
}

// When the indicator is out of reach its contents stay as they are and the reply does not show it;
// the host has to read back to know.
Reply WriteIndicator(DeviceState& state, uint8_t command) {
    if (IndicatorReachable(state)) {
        state.indicator.Write(state.transferBuffer);
    }
    return DataReply(command);
}

// Fills the transfer buffer rather than the reply, so the host fetches the bytes afterwards with
// the buffer read commands. Whatever was stored in the buffer before is overwritten, but only if
// the indicator is reachable.
Reply ReadIndicator(DeviceState& state, uint8_t command) {
    if (IndicatorReachable(state)) {
        for (int i = 0; i < 64; ++i) {
            state.transferBuffer[static_cast<size_t>(i)] = state.indicator.Read(i);
        }
    }
    return DataReply(command);
}

// Reads straight from the indicator and leaves the transfer buffer alone.
Reply IndicatorByte(const DeviceState& state, const Request& request) {
    const bool readable = IndicatorReachable(state) && ValidIndex(request[2]);
    return DataReply(request[0], 0, 0, readable ? state.indicator.Read(request[2]) : 0);
}

// Needs only a connected indicator, not programming mode, unlike the reads and writes of its
// contents.
Reply IndicatorType(const DeviceState& state) {
    if (!state.indicator.connected) {
        return DataReply(Cmd::ReadIndicatorType);
    }
    return DataReply(Cmd::ReadIndicatorType, 0, state.indicator.typeHigh, state.indicator.typeLow);
}

} // namespace

std::optional<Reply> HandleIndicatorCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    // Command 22: one byte into the transfer buffer.
    case Cmd::StoreTransferByte:
    // Command 48: one byte into the transfer buffer (newer set).
    case Cmd::StoreTransferByteNew:
        return StoreBufferByte(state, request);
    // Command 23: one byte of the transfer buffer.
    case Cmd::ReadTransferByte:
    // Command 49: one byte of the transfer buffer (newer set).
    case Cmd::ReadTransferByteNew:
        return BufferByte(state, request);
    // Command 37: the transfer buffer into the indicator.
    case Cmd::WriteIndicator:
    // Command 54: the transfer buffer into the indicator (newer set).
    case Cmd::WriteIndicatorNew:
        return WriteIndicator(state, command);
    // Command 38: the indicator-programming mode on.
    case Cmd::EnterProgramming:
        state.programmingMode = true;
        return DataReply(command);
    // Command 39: the indicator-programming mode off.
    case Cmd::LeaveProgramming:
        state.programmingMode = false;
        return DataReply(command);
    // Command 40: whether an indicator is plugged in.
    case Cmd::IndicatorConnected:
        return DataReply(command, 0, 0, state.indicator.connected ? IndicatorPresentByte : 0);
    // Command 41: the indicator into the transfer buffer.
    case Cmd::ReadIndicator:
        return ReadIndicator(state, command);
    // Command 59: one byte as the indicator holds it (newer set).
    case Cmd::ReadIndicatorByteNew:
        return IndicatorByte(state, request);
    // Command 70: the plugged indicator's type.
    case Cmd::ReadIndicatorType:
        return IndicatorType(state);
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
