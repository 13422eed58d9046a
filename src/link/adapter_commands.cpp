/*
 * Sends commands to the adapter by way of the analyzer. Each adapter function is a thin wrapper
 * that picks a function code, two parameter bytes and a timing, and Relay makes the exchange and
 * turns the reply into three bytes or nothing. Leaving indicator programming is a command of its
 * own and does not pass through Relay.
 */
#include "link/adapter_commands.h"

#include "link/analyzer_commands.h"
#include "link/analyzer_link.h"

namespace analyzer {

namespace {

// The device answers through the analyzer: a register access or the firmware query takes it
// longer than a mode switch.
struct Timing {
    int stallMs;
    int sendWaitMs;
};
// The stall time stands first here, while Exchange takes the send wait first: Slow is handed over
// as 100, then 500. Keep the two orders apart when adding a timing.
constexpr Timing Quick{200, 100};
constexpr Timing Slow{500, 100};
constexpr Timing LeaveProgrammingTiming{100, 200};

std::optional<AdapterReply> Relay(AnalyzerLink& link, uint8_t function, uint8_t p2, uint8_t p3,
                                  Timing timing) {
    link.Exchange(Cmd::AdapterRelay, function, p2, p3, ReplyLength::Short, timing.sendWaitMs,
                  timing.stallMs);
    // Checked before the buffer is read, since after a failed exchange its bytes need not be an
    // answer.
    if (link.LinkError != LinkCode::None) {
        return std::nullopt;
    }
    // Copied out of the link's shared buffer, so the result does not depend on later exchanges.
    // Byte 0 is not passed on.
    return AdapterReply{link.ReplyBuffer[1], link.ReplyBuffer[2], link.ReplyBuffer[3]};
}

} // namespace

std::optional<AdapterReply> AdapterEnterConfiguration(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::EnterConfiguration, 0, 1, Quick);
}

std::optional<AdapterReply> AdapterLeaveConfiguration(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::LeaveConfiguration, 0, 0, Quick);
}

std::optional<AdapterReply> AdapterReadRegister(AnalyzerLink& link, uint8_t registerNumber) {
    return Relay(link, AdapterFunction::ReadRegister, registerNumber, 0, Slow);
}

// The value travels in the third byte, which a register read sends as 0.
std::optional<AdapterReply> AdapterWriteRegister(AnalyzerLink& link, uint8_t registerNumber,
                                                 uint8_t value) {
    return Relay(link, AdapterFunction::WriteRegister, registerNumber, value, Slow);
}

std::optional<AdapterReply> AdapterConnectionQuery(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::Connected, 0, 0, Quick);
}

std::optional<AdapterReply> AdapterFirmwareQuery(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::FirmwareVersion, 0, 0, Slow);
}

std::optional<AdapterReply> AdapterTypeQuery(AnalyzerLink& link) {
    return Relay(link, AdapterFunction::DeviceType, 0, 0, Quick);
}

// The reply's bytes are not looked at: an exchange without a link error counts as success.
bool LeaveIndicatorProgramming(AnalyzerLink& link) {
    link.Exchange(Cmd::LeaveProgramming, 0, 0, 0, ReplyLength::Short,
                  LeaveProgrammingTiming.sendWaitMs, LeaveProgrammingTiming.stallMs);
    return link.LinkError == LinkCode::None;
}

} // namespace analyzer
