// Memory and record pages: the whole image, single pages and bytes, and the record bookkeeping
// of the new command set (active count and activity flags).

#include "sim/device_state.h"

#include <algorithm>

namespace analyzer::sim {

namespace {

// Pages beyond the record area wrap round the 15-bit address like the memory chip does.
int WrappedPageAddress(int pageNumber) {
    return (pageNumber * RecordPageSize) & 0x7FFF;
}

Reply ReadPage(const DeviceState& state, int pageNumber) {
    const auto first = state.memory.begin() + WrappedPageAddress(pageNumber);
    return Reply(first, first + RecordPageSize);
}

Reply ClearPage(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    // The service area is never cleared through a page number.
    if (pageNumber >= RecordPageCount || pageNumber == state.pageWillNotClear) {
        return DataReply(request[0], 0, PageNotClearedByte, PageNotClearedByte);
    }
    std::fill_n(state.memory.begin() + WrappedPageAddress(pageNumber), RecordPageSize, 0);
    return DataReply(request[0]);
}

Reply StoreTransferBuffer(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    if (pageNumber < RecordPageCount) {
        std::copy(state.transferBuffer.begin(), state.transferBuffer.end(),
                  state.memory.begin() + WrappedPageAddress(pageNumber));
    }
    return DataReply(request[0]);
}

Reply IdNumberOfPage(DeviceState& state, const Request& request) {
    const int at = WrappedPageAddress(PageOf(request)) + PageOffset::IdNumber;
    return DataReply(request[0], state.At(at), state.At(at + 1), state.At(at + 2));
}

// The active pages one after another in page order. The reply is always count x 64 bytes,
// the length the reader expects: flags short of the count leave free (zero) pages at the end.
Reply PackedActivePages(const DeviceState& state) {
    const int count = std::min(state.ActiveCount(), RecordPageCount);
    Reply reply;
    reply.reserve(static_cast<size_t>(count * RecordPageSize));
    for (int p = 0; p < RecordPageCount && static_cast<int>(reply.size()) < count * 64; ++p) {
        if (state.memory[static_cast<size_t>(ActivityFlagsFirst + p)] != 0) {
            const Reply one = ReadPage(state, p);
            reply.insert(reply.end(), one.begin(), one.end());
        }
    }
    reply.resize(static_cast<size_t>(count * RecordPageSize), 0);
    return reply;
}

Reply ActivityFlags(const DeviceState& state) {
    const auto first = state.memory.begin() + ActivityFlagsFirst;
    return Reply(first, first + RecordPageCount);
}

Reply SetActivityFlag(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    if (pageNumber < RecordPageCount) {
        state.memory[static_cast<size_t>(ActivityFlagsFirst + pageNumber)] =
            request[3] != 0 ? 1 : 0;
    }
    return DataReply(request[0]);
}

} // namespace

std::optional<Reply> HandleMemoryCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    // Command 5: the whole memory, address 0 first.
    case Cmd::ReadMemory:
        return Reply(state.memory.begin(), state.memory.end());
    // Command 14: a page cleared.
    case Cmd::ClearPage:
        return ClearPage(state, request);
    // Command 15: the 64 bytes of one page.
    case Cmd::ReadPage:
        return ReadPage(state, PageOf(request));
    // Command 20: one memory byte read.
    case Cmd::ReadMemoryByte:
        return DataReply(command, 0, 0, state.At(AddressOf(request)));
    // Command 21: one memory byte written.
    case Cmd::WriteMemoryByte:
        state.At(AddressOf(request)) = request[3];
        return DataReply(command);
    // Command 24: the transfer buffer stored in a page.
    case Cmd::StoreTransferInPage:
        return StoreTransferBuffer(state, request);
    // Command 29: the identification number stored in a page.
    case Cmd::ReadPageIdNumber:
        return IdNumberOfPage(state, request);
    // Command 61: one active record less; a page was deleted.
    case Cmd::RecordDeleted:
        state.SetActiveCount(std::max(state.ActiveCount() - 1, 0));
        return DataReply(command);
    // Command 62: one active record more; a page was stored.
    case Cmd::RecordStored:
        state.SetActiveCount(std::min(state.ActiveCount() + 1, RecordPageCount));
        return DataReply(command);
    // Command 63: the record bookkeeping reset; every page was cleared.
    case Cmd::RecordsCleared:
        state.SetActiveCount(0);
        std::fill_n(state.memory.begin() + ActivityFlagsFirst, RecordPageCount, 0);
        return DataReply(command);
    // Command 64: the number of active records.
    case Cmd::ReadActiveRecordCount: {
        const uint32_t count = state.Read16(MemoryAddress::ActiveRecordCount);
        return DataReply(command, 0, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count));
    }
    // Command 65: a page marked active or inactive.
    case Cmd::MarkPageActive:
        return SetActivityFlag(state, request);
    // Command 67: the pages of the active records.
    case Cmd::ReadActiveRecords:
        return PackedActivePages(state);
    // Command 68: the activity flag of every page.
    case Cmd::ReadActivityFlags:
        return ActivityFlags(state);
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
