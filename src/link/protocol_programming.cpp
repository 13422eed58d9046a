/*
 * Drives the indicator through the analyzer's transfer buffer, one short exchange per step. Bytes
 * are stored in the buffer one at a time and then written to the indicator by a single command, or
 * the indicator is read into the buffer and fetched byte by byte. ProbeTransferCommandSet tells
 * the caller which family of functions to use; nothing here remembers the result.
 */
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

Answer<bool> ReadIndicatorConnected(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::IndicatorConnected}, IndicatorTimes);
    return {reply.code, reply.recognised, reply.value[3] == IndicatorPresentByte};
}

Answer<IndicatorTypeCode> ReadIndicatorType(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadIndicatorType}, IndicatorTimes);
    return {reply.code, reply.recognised, {reply.value[2], reply.value[3]}};
}

Answer<void> SetIndicatorProgrammingMode(AnalyzerLink& link, bool on) {
    return Acknowledged(
        AskShort(link, {on ? Cmd::EnterProgramming : Cmd::LeaveProgramming}, IndicatorTimes));
}

Answer<uint8_t> ReadTransferByte(AnalyzerLink& link, int index) {
    return ByteThree(AskShort(link, IndexRequest(Cmd::ReadTransferByte, index), IndicatorTimes));
}

Answer<void> WriteTransferToIndicator(AnalyzerLink& link, ExchangeTimes times) {
    return Acknowledged(AskShort(link, {Cmd::WriteIndicator}, times));
}

Answer<void> ReadIndicatorToTransfer(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::ReadIndicator}, IndicatorTimes));
}

Answer<TransferCommandSet> ProbeTransferCommandSet(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadTransferByteNew}, IndicatorTimes);
    // A failed exchange leaves recognised true and so yields Newer; the value counts only when
    // ok().
    return {reply.code, reply.recognised,
            reply.recognised ? TransferCommandSet::Newer : TransferCommandSet::Older};
}

Answer<void> StoreTransferByteNewer(AnalyzerLink& link, int index, uint8_t value) {
    return Acknowledged(
        AskShort(link, IndexRequest(Cmd::StoreTransferByteNew, index, value), IndicatorTimes));
}

// The expected byte is only sent along. The value is what the analyzer answered, and comparing the
// two is left to the caller.
Answer<uint8_t> ReadTransferByteNewer(AnalyzerLink& link, int index, uint8_t expected) {
    return ByteThree(
        AskShort(link, IndexRequest(Cmd::ReadTransferByteNew, index, expected), IndicatorTimes));
}

Answer<void> WriteTransferToIndicatorNewer(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::WriteIndicatorNew}, IndicatorTimes));
}

Answer<uint8_t> ReadIndicatorByteNewer(AnalyzerLink& link, int index) {
    return ByteThree(
        AskShort(link, IndexRequest(Cmd::ReadIndicatorByteNew, index), IndicatorTimes));
}

} // namespace analyzer
