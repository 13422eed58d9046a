#include "link/protocol_programming.h"

namespace analyzer {

namespace {

// The indicator commands wait up to 200 ms for the line to take the request and give up after
// 100 ms without a byte of the reply.
constexpr ExchangeTimes IndicatorTimes{200, 100};

// Drops the reply bytes, so the caller learns that the command was answered and known, but not
// what the answer held.
Answer<void> Acknowledged(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised};
}

Answer<uint8_t> ByteThree(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised, reply.value[3]};
}

// The index travels in p2 with p1 at 0; the cast keeps its low eight bits, so the caller must keep
// it in range.
ProtocolRequest IndexRequest(uint8_t command, int index, uint8_t p3 = 0) {
    return {command, 0, static_cast<uint8_t>(index), p3};
}

} // namespace

// Command 40: whether an indicator is plugged in.
Answer<bool> ReadIndicatorConnected(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::IndicatorConnected}, IndicatorTimes);
    return {reply.code, reply.recognised, reply.value[3] == IndicatorPresentByte};
}

// Command 70: the plugged indicator's type.
Answer<IndicatorTypeCode> ReadIndicatorType(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadIndicatorType}, IndicatorTimes);
    return {reply.code, reply.recognised, {reply.value[2], reply.value[3]}};
}

// Command 38: the indicator-programming mode on.
// Command 39: the indicator-programming mode off.
Answer<void> SetIndicatorProgrammingMode(AnalyzerLink& link, bool on) {
    return Acknowledged(
        AskShort(link, {on ? Cmd::EnterProgramming : Cmd::LeaveProgramming}, IndicatorTimes));
}

// Command 23: one byte of the transfer buffer.
Answer<uint8_t> ReadTransferByte(AnalyzerLink& link, int index) {
    return ByteThree(AskShort(link, IndexRequest(Cmd::ReadTransferByte, index), IndicatorTimes));
}

// Command 37: the transfer buffer into the indicator.
Answer<void> WriteTransferToIndicator(AnalyzerLink& link, ExchangeTimes times) {
    return Acknowledged(AskShort(link, {Cmd::WriteIndicator}, times));
}

// Command 41: the indicator into the transfer buffer.
Answer<void> ReadIndicatorToTransfer(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::ReadIndicator}, IndicatorTimes));
}

// Command 49: all zeros, to learn which transfer-buffer commands the analyzer speaks.
Answer<TransferCommandSet> ProbeTransferCommandSet(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadTransferByteNew}, IndicatorTimes);
    // A failed exchange leaves recognised true and so yields Newer; the value counts only when
    // ok().
    return {reply.code, reply.recognised,
            reply.recognised ? TransferCommandSet::Newer : TransferCommandSet::Older};
}

// Command 48: one byte into the transfer buffer (newer set).
Answer<void> StoreTransferByteNewer(AnalyzerLink& link, int index, uint8_t value) {
    return Acknowledged(
        AskShort(link, IndexRequest(Cmd::StoreTransferByteNew, index, value), IndicatorTimes));
}

// Command 49: one byte of the transfer buffer (newer set).
Answer<uint8_t> ReadTransferByteNewer(AnalyzerLink& link, int index, uint8_t expected) {
    return ByteThree(
        AskShort(link, IndexRequest(Cmd::ReadTransferByteNew, index, expected), IndicatorTimes));
}

// Command 54: the transfer buffer into the indicator (newer set).
Answer<void> WriteTransferToIndicatorNewer(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::WriteIndicatorNew}, IndicatorTimes));
}

// Command 59: one byte as the indicator holds it (newer set).
Answer<uint8_t> ReadIndicatorByteNewer(AnalyzerLink& link, int index) {
    return ByteThree(
        AskShort(link, IndexRequest(Cmd::ReadIndicatorByteNew, index), IndicatorTimes));
}

} // namespace analyzer
