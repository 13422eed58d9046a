// The transfer buffer (both command generations) and the indicator in the programming socket.
// The analyzer reaches the indicator only in its indicator-programming mode.

#include "sim/device_state.h"

namespace analyzer::sim {

namespace {

constexpr uint8_t IndicatorPresent = 255;

bool ValidIndex(uint8_t index) {
    return index < 64;
}

Reply StoreBufferByte(DeviceState& state, const Request& request) {
    if (ValidIndex(request[2])) {
        state.transferBuffer[request[2]] = request[3];
    }
    return DataReply(request[0]);
}

Reply BufferByte(const DeviceState& state, const Request& request) {
    const uint8_t value = ValidIndex(request[2]) ? state.transferBuffer[request[2]] : 0;
    return DataReply(request[0], 0, 0, value);
}

bool IndicatorReachable(const DeviceState& state) {
    return state.programmingMode && state.indicator.connected;
}

Reply WriteIndicator(DeviceState& state, uint8_t command) {
    if (IndicatorReachable(state)) {
        state.indicator.memory = state.transferBuffer;
    }
    return DataReply(command);
}

Reply ReadIndicator(DeviceState& state, uint8_t command) {
    if (IndicatorReachable(state)) {
        for (int i = 0; i < 64; ++i) {
            state.transferBuffer[static_cast<size_t>(i)] = state.indicator.Read(i);
        }
    }
    return DataReply(command);
}

Reply IndicatorByte(const DeviceState& state, const Request& request) {
    const bool readable = IndicatorReachable(state) && ValidIndex(request[2]);
    return DataReply(request[0], 0, 0, readable ? state.indicator.Read(request[2]) : 0);
}

Reply IndicatorType(const DeviceState& state) {
    if (!state.indicator.connected) {
        return DataReply(70);
    }
    return DataReply(70, 0, state.indicator.typeHigh, state.indicator.typeLow);
}

} // namespace

std::optional<Reply> HandleIndicatorCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    case 22:
    case 48:
        return StoreBufferByte(state, request);
    case 23:
    case 49:
        return BufferByte(state, request);
    case 37:
    case 54:
        return WriteIndicator(state, command);
    case 38:
        state.programmingMode = true;
        return DataReply(command);
    case 39:
        state.programmingMode = false;
        return DataReply(command);
    case 40:
        return DataReply(command, 0, 0, state.indicator.connected ? IndicatorPresent : 0);
    case 41:
        return ReadIndicator(state, command);
    case 59:
        return IndicatorByte(state, request);
    case 70:
        return IndicatorType(state);
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
