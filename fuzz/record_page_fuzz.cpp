// A record page as the program reads it from the analyzer and writes it back.

#include "database/record_merge.h"
#include "database/record_page.h"
#include "fuzz_support.h"
#include "memory/memory_layout.h"

#include <algorithm>

using namespace analyzer;
using namespace analyzer::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    RecordPage first{};
    RecordPage second{};
    const auto a = input.Take(RecordPageSize);
    std::copy(a.begin(), a.end(), first.begin());
    const auto b = input.Take(RecordPageSize);
    std::copy(b.begin(), b.end(), second.begin());
    const uint32_t analyzerNumber = static_cast<uint32_t>(input.U16()) << 8 | input.Byte();

    const IndicatorRecord record = RecordFromPage(first, analyzerNumber);
    const DecodedPage decoded = DecodeRecordPage(first);
    FUZZ_CHECK(record.IdNumber == decoded.IdNumber);
    FUZZ_CHECK(record.AnalyzerNumber == analyzerNumber);
    FUZZ_CHECK((record.IsMonolith != 0) == decoded.IsMonolith);
    // Written back, the page is the page read, but for the three bytes the analyzer keeps to
    // itself at its end.
    const RecordPage again = PageFromRecord(record);
    FUZZ_CHECK(std::equal(again.begin(), again.begin() + 61, first.begin()));
    FUZZ_CHECK(again[61] == 0 && again[62] == 0 && again[63] == 0);
    const IndicatorRecord other = RecordFromPage(second, analyzerNumber);
    IsOutdated(record, other);
    FUZZ_CHECK(!IsOutdated(record, record));
    return 0;
}
