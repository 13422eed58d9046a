// A memory image of the analyzer as the program takes it apart: the name of each byte, the
// pages, the placement of packed records by the activity flags, and the load's decoding and
// merging of a whole memory read from an old analyzer.

#include "app/session.h"
#include "database/analyzer_load.h"
#include "fuzz_support.h"
#include "memory/memory_layout.h"

#include <algorithm>

using namespace analyzer;
using namespace analyzer::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentOperator op;
    static FuzzClock clock;
    static Session session(op, clock,
                           ProgramPaths::For(ScratchDir() + "analyzer", ScratchDir(), {}));
    FuzzInput input(data, size);
    // The input lands at an address of its choice, so a short one can reach the service area.
    const int at = input.U16() % MemorySize;
    op.answer = input.Byte() % 2 != 0 ? DialogResult::Yes : DialogResult::No;
    const std::span<const uint8_t> bytes = input.Rest();
    MemoryImage image{};
    const size_t length = std::min(bytes.size(), static_cast<size_t>(MemorySize - at));
    std::copy_n(bytes.begin(), length, image.begin() + at);

    const int last = std::min(MemorySize - 1, at + static_cast<int>(length) + 8);
    for (int address = std::max(0, at - 8); address <= last; ++address) {
        MemoryByteName(image, address);
    }
    for (int address = SignatureFirst; address < MemorySize; ++address) {
        MemoryByteName(image, address);
    }
    for (int page = at / RecordPageSize;
         page <= std::min(RecordPageCount - 1, last / RecordPageSize); ++page) {
        const auto pageBytes = std::span<const uint8_t>(image).subspan(
            static_cast<size_t>(PageAddress(page)), RecordPageSize);
        const DecodedPage decoded = DecodeRecordPage(pageBytes.first<RecordPageSize>());
        FUZZ_CHECK(decoded.IsFree == IsFreePage(pageBytes.first<RecordPageSize>()));
    }

    ActivityFlags flags{};
    std::copy_n(image.begin() + ActivityFlagsFirst, RecordPageCount, flags.begin());
    const int count = BigEndian16(image, ActiveRecordCountAddress);
    const std::vector<int> pages = PackedRecordPages(flags, count);
    FUZZ_CHECK(static_cast<int>(pages.size()) <= std::min(count, RecordPageCount));
    const RecordArea area = PlacePackedRecords(flags, count, bytes);
    (void)area;

    // The old command set's load: the whole memory decoded and merged into an empty table.
    session.database.IndicatorBase.Clear();
    auto staging = DecodeReadBuffer(image, BigEndian24(image, 32757));
    FUZZ_CHECK(staging.size() == static_cast<size_t>(RecordPageCount));
    MergeStagingRecords(session, staging);
    return 0;
}
