#include "link/protocol_records.h"

#include <algorithm>

namespace analyzer {

namespace {

Answer<void> Acknowledged(const Answer<ShortReply>& reply) {
    return {reply.code, reply.recognised};
}

// The page is split high byte first: page 499 goes out as p1 = 1, p2 = 243.
ProtocolRequest PageRequest(uint8_t command, int page, uint8_t p3 = 0) {
    return {command, HighByte(page), LowByte(page), p3};
}

// A reply of a fixed length copied out of the reply buffer.
template <size_t N>
Answer<std::array<uint8_t, N>> AskBytes(AnalyzerLink& link, ProtocolRequest request,
                                        ExchangeTimes times) {
    const Answer<void> asked = AskLong(link, request, static_cast<int>(N), times);
    // A long reply is not tested for the not-recognised pattern, so recognised is always true
    // here; after a failure the array is all zeros.
    Answer<std::array<uint8_t, N>> answer{asked.code, true, {}};
    if (answer.ok()) {
        const auto reply = LastReply(link, static_cast<int>(N));
        std::copy(reply.begin(), reply.end(), answer.value.begin());
    }
    return answer;
}

} // namespace

// Command 5: the whole memory, address 0 first.
Answer<MemoryImage> ReadMemory(AnalyzerLink& link) {
    return AskBytes<MemorySize>(link, {Cmd::ReadMemory}, {200, 50});
}

// Command 15: the 64 bytes of one page.
Answer<RecordPage> ReadPage(AnalyzerLink& link, int page) {
    return AskBytes<RecordPageSize>(link, PageRequest(Cmd::ReadPage, page), {200, 200});
}

// Command 29: the identification number stored in a page.
Answer<uint32_t> ReadPageIdNumber(AnalyzerLink& link, int page) {
    const auto reply = AskShort(link, PageRequest(Cmd::ReadPageIdNumber, page), {200, 100});
    return {reply.code, reply.recognised, ReplyNumber24(reply.value)};
}

// Command 14: a page cleared.
Answer<bool> ClearPage(AnalyzerLink& link, int page, ExchangeTimes times) {
    const auto reply = AskShort(link, PageRequest(Cmd::ClearPage, page), times);
    // Both bytes must carry the mark for the page to count as not cleared. After a failed exchange
    // the bytes are zeros, so the value means something only when ok().
    const bool notCleared =
        reply.value[2] == PageNotClearedByte && reply.value[3] == PageNotClearedByte;
    return {reply.code, reply.recognised, !notCleared};
}

// Command 21: one memory byte written.
Answer<void> WriteMemoryByte(AnalyzerLink& link, int address, uint8_t value) {
    return Acknowledged(AskShort(
        link, {Cmd::WriteMemoryByte, HighByte(address), LowByte(address), value}, {100, 100}));
}

// Command 22: one byte into the transfer buffer.
Answer<void> StoreTransferByte(AnalyzerLink& link, int index, uint8_t value) {
    return Acknowledged(AskShort(
        link, {Cmd::StoreTransferByte, 0, static_cast<uint8_t>(index), value}, {200, 100}));
}

// Command 24: the transfer buffer stored in a page.
Answer<void> StoreTransferInPage(AnalyzerLink& link, int page) {
    return Acknowledged(AskShort(link, PageRequest(Cmd::StoreTransferInPage, page), {200, 100}));
}

// Command 64: the number of active records.
Answer<int> ReadActiveRecordCount(AnalyzerLink& link, ExchangeTimes times) {
    const auto reply = AskShort(link, {Cmd::ReadActiveRecordCount}, times);
    return {reply.code, reply.recognised, ReplyNumber16(reply.value)};
}

// Command 67: the pages of the active records.
Answer<std::vector<uint8_t>> ReadPackedRecords(AnalyzerLink& link, int count) {
    // More than the memory's 500 pages would not fit the reply buffer: never asked for.
    const int length = std::clamp(count, 0, RecordPageCount) * RecordPageSize;
    const Answer<void> asked = AskLong(link, {Cmd::ReadActiveRecords}, length, {200, 500});
    Answer<std::vector<uint8_t>> answer{asked.code, true, {}};
    if (answer.ok()) {
        const auto reply = LastReply(link, length);
        answer.value.assign(reply.begin(), reply.end());
    }
    return answer;
}

// Command 68: the activity flag of every page.
Answer<ActivityFlags> ReadActivityFlags(AnalyzerLink& link) {
    return AskBytes<RecordPageCount>(link, {Cmd::ReadActivityFlags}, {100, 200});
}

// Command 61: one active record less.
Answer<void> CountRecordDeleted(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::RecordDeleted}, {200, 200}));
}

// Command 62: one active record more.
Answer<void> CountRecordStored(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::RecordStored}, {200, 100}));
}

// Command 63: the record bookkeeping reset.
Answer<void> CountRecordsCleared(AnalyzerLink& link) {
    return Acknowledged(AskShort(link, {Cmd::RecordsCleared}, {200, 200}));
}

// Command 65: a page marked active or inactive.
Answer<void> MarkPageActive(AnalyzerLink& link, int page, bool active) {
    return Acknowledged(
        AskShort(link, PageRequest(Cmd::MarkPageActive, page, active ? 1 : 0), {200, 200}));
}

} // namespace analyzer
