// Merging one database into another: two tables from the input, each merged into the other
// with every kind of conflict answer, and what a merge promises checked each time: no number
// and no date of the table lost, no note lost, new numbers placed unless the table filled up,
// no more rows than new numbers. The files of both are checked as a merge reads them.

#include "database/database_files.h"
#include "database/database_merge.h"
#include "database/record_merge.h"
#include "fuzz_support.h"

#include <set>
#include <vector>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

constexpr size_t MostRecords = 12; // per table; the rest of the input answers questions

// Answers from the input, Cancel among them; a fixed answer once the input has run out.
class InputDecider final : public MergeDecider {
public:
    InputDecider(FuzzInput& input, ConflictAnswer fallback) : input_(input), fallback_(fallback) {}
    ConflictAnswer DecideConflict(const MergeConflict& c) override {
        FUZZ_CHECK(c.textDiffers || c.wallDiffers);
        FUZZ_CHECK(c.ours.IdNumber == c.theirs.IdNumber && c.ours.IdNumber != 0);
        ++asked;
        if (input_.Empty()) {
            return fallback_;
        }
        return static_cast<ConflictAnswer>(input_.Byte() % 5);
    }
    void RowIsNewer(const IndicatorRecord& incoming, int row) override {
        FUZZ_CHECK(row >= 1 && row <= IndicatorBase::RowCount);
        FUZZ_CHECK(incoming.IdNumber != 0);
    }
    int asked = 0;

private:
    FuzzInput& input_;
    ConflictAnswer fallback_;
};

std::vector<IndicatorRecord> TakeRecords(FuzzInput& input, size_t count) {
    std::vector<IndicatorRecord> records;
    for (size_t k = 0; k < count; ++k) {
        const auto bytes = input.Take(IndicatorRecord::Size);
        if (bytes.size() < IndicatorRecord::Size) {
            break;
        }
        records.push_back(IndicatorRecord::FromBytesLE(bytes.first<IndicatorRecord::Size>()));
    }
    return records;
}

// A table holding the records from row 1, and, when asked, distinct numbers of its own in every
// other row, so that the table is full.
IndicatorBase TableOf(const std::vector<IndicatorRecord>& records, bool full) {
    IndicatorBase base;
    for (size_t k = 0; k < records.size(); ++k) {
        base[static_cast<int>(k) + 1] = records[k];
    }
    if (full) {
        for (int row = static_cast<int>(records.size()) + 1; row <= IndicatorBase::RowCount;
             ++row) {
            base[row].IdNumber = 0x01000000u + static_cast<uint32_t>(row);
        }
    }
    return base;
}

int FilledRows(const IndicatorBase& base) {
    int filled = 0;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        filled += base[row].IdNumber != 0 ? 1 : 0;
    }
    return filled;
}

void CheckMerge(const IndicatorBase& before, const std::vector<IndicatorRecord>& incoming,
                FuzzInput& answers, ConflictAnswer fallback) {
    IndicatorBase after = before;
    InputDecider decider(answers, fallback);
    const MergeResult result = MergeRecords(after, incoming, decider);
    const MergeCounts& counts = result.counts;
    // Every question counts, but the one answered with Cancel; "for all" counts unasked ones.
    FUZZ_CHECK(counts.conflicts + (result.end == MergeEnd::Cancelled ? 1 : 0) >= decider.asked);
    FUZZ_CHECK(counts.conflictsTaken <= counts.conflicts);

    std::set<uint32_t> numbersBefore;
    std::set<uint32_t> numbersAfter;
    bool changed = false;
    int placed = 0;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        const IndicatorRecord& was = before[row];
        const IndicatorRecord& is = after[row];
        changed = changed || was.ToBytesLE() != is.ToBytesLE();
        numbersAfter.insert(is.IdNumber);
        if (was.IdNumber == 0) {
            placed += is.IdNumber != 0 ? 1 : 0;
            continue;
        }
        numbersBefore.insert(was.IdNumber);
        // No number and no date of the table is lost, and no note either.
        FUZZ_CHECK(is.IdNumber == was.IdNumber);
        for (size_t j = 0; j < 16; ++j) {
            FUZZ_CHECK(!was.DateSlots[j].IsSet() || is.DateSlots[j].IsSet());
        }
        FUZZ_CHECK(was.InfoTextBytes().isEmpty() || !is.InfoTextBytes().isEmpty());
        FUZZ_CHECK(was.PipeWall == 0.0 || is.PipeWall != 0.0);
    }
    FUZZ_CHECK(changed == result.changed);
    FUZZ_CHECK(placed == counts.added);
    // Every incoming number is in the table unless the merge stopped, and each new number
    // takes one row at most: a number placed once takes its later copies in.
    std::set<uint32_t> newNumbers;
    for (const IndicatorRecord& r : incoming) {
        if (r.IdNumber == 0) {
            continue;
        }
        FUZZ_CHECK(numbersAfter.count(r.IdNumber) != 0 || result.end != MergeEnd::Finished);
        if (numbersBefore.count(r.IdNumber) == 0) {
            newNumbers.insert(r.IdNumber);
        }
    }
    FUZZ_CHECK(counts.added <= static_cast<int>(newNumbers.size()));
    FUZZ_CHECK(FilledRows(after) == FilledRows(before) + counts.added);
    FUZZ_CHECK(result.end != MergeEnd::TableFull || counts.skipped > 0);
}

// A file of the table's rows is refused exactly when one of its filled rows is impossible.
void CheckFileReading(const IndicatorBase& base, const QString& path) {
    const QByteArray bytes = DatabaseFileBytes(base);
    WriteScratchFile(path, {reinterpret_cast<const uint8_t*>(bytes.constData()),
                            static_cast<size_t>(bytes.size())});
    bool impossible = false;
    for (int row = 1; row <= IndicatorBase::RowCount && !impossible; ++row) {
        impossible = base[row].IdNumber != 0 && ImpossibleRecordReason(base[row]).has_value();
    }
    const MergeSource source = ReadMergeSource(path);
    FUZZ_CHECK(source.error.isEmpty() == !impossible);
    FUZZ_CHECK(source.records.size() == (impossible ? 0u : size_t{IndicatorBase::RowCount}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    FuzzInput input(data, size);
    const uint8_t shape = input.Byte();
    const size_t countA = 1 + (shape & 0x3F) % MostRecords;
    const size_t countB = input.Byte() % (MostRecords + 1);
    const bool fullA = (shape & 0x80) != 0;
    const bool fullB = (shape & 0x40) != 0;
    const std::vector<IndicatorRecord> a = TakeRecords(input, countA);
    const std::vector<IndicatorRecord> b = TakeRecords(input, countB);
    const IndicatorBase tableA = TableOf(a, fullA);
    const IndicatorBase tableB = TableOf(b, fullB);

    for (const ConflictAnswer fallback :
         {ConflictAnswer::KeepOursForAll, ConflictAnswer::TakeTheirsForAll}) {
        CheckMerge(tableA, b, input, fallback);
        CheckMerge(tableB, a, input, fallback);
    }
    // A table merged with its own rows changes nothing and asks nothing.
    for (const std::vector<IndicatorRecord>* own : {&a, &b}) {
        std::vector<IndicatorRecord> unique;
        std::set<uint32_t> numbers;
        for (const IndicatorRecord& r : *own) {
            if (numbers.insert(r.IdNumber).second) {
                unique.push_back(r);
            }
        }
        IndicatorBase self = TableOf(unique, false);
        FuzzInput none(nullptr, 0);
        InputDecider decider(none, ConflictAnswer::Cancel);
        const MergeResult result = MergeRecords(self, unique, decider);
        FUZZ_CHECK(!result.changed && decider.asked == 0 && result.end == MergeEnd::Finished);
    }

    const QString path = ScratchDir() + QStringLiteral("other.Fbd");
    CheckFileReading(tableA, path);
    CheckFileReading(tableB, path);
    // The input itself as a file: of another size it is no database.
    WriteScratchFile(path, {data, size});
    const MergeSource raw = ReadMergeSource(path);
    FUZZ_CHECK(size == static_cast<size_t>(DatabaseFileSize) || !raw.error.isEmpty());
    return 0;
}
