// Command 69: the analyzer relays a sub-function to the RS485 interface device plugged into it
// and returns the device's answer. Failures come back in the manner of a Modbus exception: the
// sub-function with its top bit set in byte 1 and the exception code in byte 3.

#include "link/protocol_adapter.h"
#include "sim/device_state.h"

namespace analyzer::sim {

namespace {

constexpr uint8_t AdapterCommand = Cmd::AdapterRelay;
namespace sub = AdapterFunction;

namespace exception {
constexpr uint8_t IllegalFunction = 1;
constexpr uint8_t ReadOnlyRegister = 10;
constexpr uint8_t IllegalRegister = 13;
constexpr uint8_t NoAnswer = 21;
} // namespace exception

constexpr uint8_t ModeRegister = 13;

Reply Exception(uint8_t function, uint8_t code) {
    return DataReply(AdapterCommand, function | AdapterExceptionBit, 0, code);
}

// The register index a request names under the device's firmware, or -1.
int RegisterIndex(const AdapterState& adapter, uint8_t number) {
    const int index = adapter.firmware < FirstPlainRegisterFirmware ? number - 'A' : number;
    return index >= 0 && index < AdapterRegisterCount ? index : -1;
}

bool Writable(int index) {
    return index <= 2 || index == ModeRegister;
}

Reply RegisterAccess(AdapterState& adapter, const Request& request) {
    const uint8_t function = request[1];
    if (adapter.firmware < FirstConfigurableFirmware) {
        return Exception(function, exception::IllegalFunction);
    }
    const int index = RegisterIndex(adapter, request[2]);
    if (index < 0) {
        return Exception(function, exception::IllegalRegister);
    }
    auto& value = adapter.registers[static_cast<size_t>(index)];
    if (function == sub::ReadRegister) {
        return DataReply(AdapterCommand, function, 0, value);
    }
    if (!adapter.configurationMode) {
        return Exception(function, exception::IllegalFunction);
    }
    if (!Writable(index)) {
        return Exception(function, exception::ReadOnlyRegister);
    }
    value = request[3];
    return DataReply(AdapterCommand, function, request[2], value);
}

Reply Relay(AdapterState& adapter, const Request& request) {
    const uint8_t function = request[1];
    // A fault asked for: the device answers this sub-function with an exception.
    if (const auto fault = adapter.exceptions.find(function);
        adapter.connected && fault != adapter.exceptions.end()) {
        return Exception(function, fault->second);
    }
    if (function == sub::FirmwareVersion) {
        const uint32_t version = adapter.connected ? adapter.firmware : 0;
        return DataReply(AdapterCommand, static_cast<uint8_t>(version >> 16),
                         static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version));
    }
    if (!adapter.connected) {
        return Exception(function, exception::NoAnswer);
    }
    switch (function) {
    case sub::EnterConfiguration:
    case sub::LeaveConfiguration:
        adapter.configurationMode = function == sub::EnterConfiguration;
        return DataReply(AdapterCommand, function);
    case sub::ReadRegister:
    case sub::WriteRegister:
        return RegisterAccess(adapter, request);
    case sub::Connected:
        return DataReply(AdapterCommand, function, 0, 0);
    case sub::DeviceType:
        return DataReply(AdapterCommand, function, 0, adapter.type);
    default:
        return Exception(function, exception::IllegalFunction);
    }
}

} // namespace

void SetAdapterFirmwareState(AdapterState& adapter, uint32_t version) {
    adapter.firmware = version;
    adapter.registers[10] = static_cast<uint8_t>(version / 10000 % 100);
    adapter.registers[11] = static_cast<uint8_t>(version / 100 % 100);
    adapter.registers[12] = static_cast<uint8_t>(version % 100);
}

// Command 69: a sub-function relayed to the RS485 adapter.
std::optional<Reply> HandleAdapterCommand(DeviceState& state, const Request& request) {
    if (request[0] != AdapterCommand) {
        return std::nullopt;
    }
    return Relay(state.adapter, request);
}

} // namespace analyzer::sim
