#include "link/protocol_adapter.h"

namespace analyzer {

namespace {

// A mode switch, the connection check and the type query are quick; a register access and the
// firmware query keep the device busy longer.
constexpr ExchangeTimes QuickRelayTimes{100, 200};
constexpr ExchangeTimes SlowRelayTimes{100, 500};

Answer<AdapterReply> Relay(AnalyzerLink& link, uint8_t function, uint8_t p2, uint8_t p3,
                           ExchangeTimes times) {
    const auto reply = AskShort(link, {Cmd::AdapterRelay, function, p2, p3}, times);
    return {reply.code, reply.recognised, {reply.value[1], reply.value[2], reply.value[3]}};
}

} // namespace

// Command 69: sub-function 1.
Answer<AdapterReply> EnterAdapterConfiguration(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::EnterConfiguration, 0, 1, QuickRelayTimes);
}

// Command 69: sub-function 2.
Answer<AdapterReply> LeaveAdapterConfiguration(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::LeaveConfiguration, 0, 0, QuickRelayTimes);
}

// Command 69: sub-function 3.
Answer<AdapterReply> ReadAdapterRegister(AnalyzerLink& link, uint8_t registerNumber) {
    return Relay(link, AdapterFunction::ReadRegister, registerNumber, 0, SlowRelayTimes);
}

// Command 69: sub-function 6.
Answer<AdapterReply> WriteAdapterRegister(AnalyzerLink& link, uint8_t registerNumber,
                                          uint8_t value) {
    return Relay(link, AdapterFunction::WriteRegister, registerNumber, value, SlowRelayTimes);
}

// Command 69: sub-function 7.
Answer<AdapterReply> AskAdapterConnected(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::Connected, 0, 0, QuickRelayTimes);
}

// Command 69: sub-function 0x21.
Answer<AdapterReply> ReadAdapterFirmware(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::FirmwareVersion, 0, 0, SlowRelayTimes);
}

// Command 69: sub-function 0x24.
Answer<AdapterReply> ReadAdapterType(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::DeviceType, 0, 0, QuickRelayTimes);
}

} // namespace analyzer
