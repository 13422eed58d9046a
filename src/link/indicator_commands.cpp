/*
 * Turns single request and reply exchanges with the analyzer into typed results. The functions go
 * through Ask, which fixes the short reply form and the usual waits, except
 * EndAdapterConfiguration, which needs its own sub-function and waits. Success is judged by
 * LinkError alone, and the reply bytes are read from the link's shared ReplyBuffer right after the
 * exchange, before another one can replace them.
 */
#include "link/indicator_commands.h"

#include "link/analyzer_commands.h"
#include "link/analyzer_link.h"

namespace analyzer {

namespace {

// The indicator commands wait up to 200 ms for the line to take the request and give up on a
// reply after 100 ms of silence; the RS485 relay the other way round.
constexpr int SendWaitMs = 200;
constexpr int StallMs = 100;
constexpr int RelaySendWaitMs = 100;
constexpr int RelayStallMs = 200;
constexpr uint8_t IndicatorPresent = 255;
constexpr uint8_t AdapterLeaveConfiguration = 2;

bool Ask(AnalyzerLink& link, uint8_t command, uint8_t index = 0, uint8_t value = 0,
         int stallMs = StallMs) {
    link.Exchange(command, 0, index, value, ReplyLength::Short, SendWaitMs, stallMs);
    return link.LinkError == LinkCode::None;
}

// The data byte is the fourth of the reply. An empty result means the exchange failed, so a
// returned 0 is a real value.
std::optional<uint8_t> AskByte(AnalyzerLink& link, uint8_t command, uint8_t index,
                               uint8_t value = 0) {
    if (!Ask(link, command, index, value)) {
        return std::nullopt;
    }
    return link.ReplyBuffer[3];
}

} // namespace

std::optional<bool> AskIndicatorConnected(AnalyzerLink& link) {
    if (!Ask(link, Cmd::IndicatorConnected)) {
        return std::nullopt;
    }
    // Three outcomes: 255 gives true, another byte gives false, and a failed exchange gives no
    // value. Test has_value before the bool.
    return link.ReplyBuffer[3] == IndicatorPresent;
}

std::optional<IndicatorTypeCode> AskIndicatorType(AnalyzerLink& link) {
    if (!Ask(link, Cmd::ReadIndicatorType)) {
        return std::nullopt;
    }
    return IndicatorTypeCode{link.ReplyBuffer[2], link.ReplyBuffer[3]};
}

bool SetIndicatorProgrammingMode(AnalyzerLink& link, bool on) {
    return Ask(link, on ? Cmd::EnterProgramming : Cmd::LeaveProgramming);
}

bool EndAdapterConfiguration(AnalyzerLink& link) {
    // Ask sends 0 in the second argument, where this command needs its sub-function 2.
    link.Exchange(Cmd::AdapterRelay, AdapterLeaveConfiguration, 0, 0, ReplyLength::Short,
                  RelaySendWaitMs, RelayStallMs);
    return link.LinkError == LinkCode::None;
}

bool StoreTransferByte(AnalyzerLink& link, uint8_t index, uint8_t value) {
    return Ask(link, Cmd::StoreTransferByte, index, value);
}

std::optional<uint8_t> ReadTransferByte(AnalyzerLink& link, uint8_t index) {
    return AskByte(link, Cmd::ReadTransferByte, index);
}

bool WriteTransferToIndicator(AnalyzerLink& link, int stallMs) {
    return Ask(link, Cmd::WriteIndicator, 0, 0, stallMs);
}

bool ReadIndicatorToTransfer(AnalyzerLink& link) {
    return Ask(link, Cmd::ReadIndicator);
}

std::optional<TransferCommandSet> ProbeTransferCommandSet(AnalyzerLink& link) {
    if (!Ask(link, Cmd::ReadTransferByteNew)) {
        return std::nullopt;
    }
    const auto& reply = link.ReplyBuffer;
    // All three bytes must carry the mark; a reply with just one or two of them still counts as
    // Newer.
    const bool notRecognised = reply[1] == NotRecognisedByte && reply[2] == NotRecognisedByte &&
                               reply[3] == NotRecognisedByte;
    return notRecognised ? TransferCommandSet::Older : TransferCommandSet::Newer;
}

bool StoreTransferByteNewer(AnalyzerLink& link, uint8_t index, uint8_t value) {
    return Ask(link, Cmd::StoreTransferByteNew, index, value);
}

std::optional<uint8_t> ReadTransferByteNewer(AnalyzerLink& link, uint8_t index, uint8_t expected) {
    // The expected byte only travels in the request. The result is the byte from the reply, and
    // comparing the two is left to the caller.
    return AskByte(link, Cmd::ReadTransferByteNew, index, expected);
}

bool WriteTransferToIndicatorNewer(AnalyzerLink& link) {
    return Ask(link, Cmd::WriteIndicatorNew);
}

std::optional<uint8_t> ReadIndicatorByteNewer(AnalyzerLink& link, uint8_t index) {
    return AskByte(link, Cmd::ReadIndicatorByteNew, index);
}

} // namespace analyzer
