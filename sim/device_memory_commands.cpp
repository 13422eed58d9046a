// Memory and record pages: the whole image, single pages and bytes, and the record bookkeeping
// of the new command set (active count and activity flags).

#include "sim/device_state.h"

#include <algorithm>

namespace analyzer::sim {

namespace {

constexpr uint8_t PageNotCleared = 255;

// Pages beyond the record area wrap round the 15-bit address like the memory chip does.
int PageAddress(int pageNumber) {
    return (pageNumber * address::PageSize) & 0x7FFF;
}

Reply ReadPage(const DeviceState& state, int pageNumber) {
    const auto first = state.memory.begin() + PageAddress(pageNumber);
    return Reply(first, first + address::PageSize);
}

Reply ClearPage(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    // The service area is never cleared through a page number.
    if (pageNumber >= address::PageCount || pageNumber == state.pageWillNotClear) {
        return DataReply(request[0], 0, PageNotCleared, PageNotCleared);
    }
    std::fill_n(state.memory.begin() + PageAddress(pageNumber), address::PageSize, 0);
    return DataReply(request[0]);
}

Reply StoreTransferBuffer(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    if (pageNumber < address::PageCount) {
        std::copy(state.transferBuffer.begin(), state.transferBuffer.end(),
                  state.memory.begin() + PageAddress(pageNumber));
    }
    return DataReply(request[0]);
}

Reply IdNumberOfPage(DeviceState& state, const Request& request) {
    const int at = PageAddress(PageOf(request)) + page::IdNumber;
    return DataReply(request[0], state.At(at), state.At(at + 1), state.At(at + 2));
}

// The active pages one after another in page order. The reply is always count x 64 bytes,
// the length the reader expects: flags short of the count leave free (zero) pages at the end.
Reply PackedActivePages(const DeviceState& state) {
    const int count = std::min(state.ActiveCount(), address::PageCount);
    Reply reply;
    reply.reserve(static_cast<size_t>(count * address::PageSize));
    for (int p = 0; p < address::PageCount && static_cast<int>(reply.size()) < count * 64; ++p) {
        if (state.memory[static_cast<size_t>(address::ActivityFlags + p)] != 0) {
            const Reply one = ReadPage(state, p);
            reply.insert(reply.end(), one.begin(), one.end());
        }
    }
    reply.resize(static_cast<size_t>(count * address::PageSize), 0);
    return reply;
}

Reply ActivityFlags(const DeviceState& state) {
    const auto first = state.memory.begin() + address::ActivityFlags;
    return Reply(first, first + address::PageCount);
}

Reply SetActivityFlag(DeviceState& state, const Request& request) {
    const int pageNumber = PageOf(request);
    if (pageNumber < address::PageCount) {
        state.memory[static_cast<size_t>(address::ActivityFlags + pageNumber)] =
            request[3] != 0 ? 1 : 0;
    }
    return DataReply(request[0]);
}

} // namespace

std::optional<Reply> HandleMemoryCommand(DeviceState& state, const Request& request) {
    const uint8_t command = request[0];
    switch (command) {
    case 5:
        return Reply(state.memory.begin(), state.memory.end());
    case 14:
        return ClearPage(state, request);
    case 15:
        return ReadPage(state, PageOf(request));
    case 20:
        return DataReply(command, 0, 0, state.At(AddressOf(request)));
    case 21:
        state.At(AddressOf(request)) = request[3];
        return DataReply(command);
    case 24:
        return StoreTransferBuffer(state, request);
    case 29:
        return IdNumberOfPage(state, request);
    case 61: // a page was deleted
        state.SetActiveCount(std::max(state.ActiveCount() - 1, 0));
        return DataReply(command);
    case 62: // a page was stored
        state.SetActiveCount(std::min(state.ActiveCount() + 1, address::PageCount));
        return DataReply(command);
    case 63: // every page was cleared
        state.SetActiveCount(0);
        std::fill_n(state.memory.begin() + address::ActivityFlags, address::PageCount, 0);
        return DataReply(command);
    case 64: {
        const uint32_t count = state.Read16(address::ActiveRecordCount);
        return DataReply(command, 0, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count));
    }
    case 65:
        return SetActivityFlag(state, request);
    case 67:
        return PackedActivePages(state);
    case 68:
        return ActivityFlags(state);
    default:
        return std::nullopt;
    }
}

} // namespace analyzer::sim
