// Merging one database into another: two tables from the input, one merged into the other
// with the input's answers to its conflicts (Cancel among them), and what a merge promises
// checked each time: no number and no date of the table lost, no note lost, new numbers placed
// unless the table filled up, no more rows than new numbers. Where the input asks, a table's
// file is checked as a merge reads it.

#include "database/database_files.h"
#include "database/database_merge.h"
#include "database/record_merge.h"
#include "fuzz_support.h"

#include <cstring>
#include <optional>
#include <set>
#include <vector>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

constexpr size_t MostRecords = 12; // per table; the rest of the input answers questions

// Rows are compared as memory, a thousand times cheaper than through their file bytes: with no
// padding, two rows hold the same bytes exactly when their file bytes are the same.
static_assert(sizeof(IndicatorRecord) == IndicatorRecord::Size);

bool SameRow(const IndicatorRecord& a, const IndicatorRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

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

// The rows every table starts from: empty, or, for a full one, a distinct number of the
// target's own in every row. Made once, with their file; each merge works on the template's
// working copy and puts back what it changed, so no input copies a table of 5000 rows.
struct Template {
    explicit Template(bool full) {
        for (int row = 1; full && row <= IndicatorBase::RowCount; ++row) {
            rows[row].IdNumber = 0x01000000u + static_cast<uint32_t>(row);
        }
        const QByteArray bytes = DatabaseFileBytes(rows);
        file.assign(bytes.begin(), bytes.end());
        workFile = file;
        work = rows;
    }
    IndicatorBase rows;
    std::vector<uint8_t> file; // the file of these rows
    IndicatorBase work;
    std::vector<uint8_t> workFile;
};

Template& TemplateOf(bool full) {
    static Template empty(false);
    static Template filled(true);
    return full ? filled : empty;
}

// A table holding the records from row 1, and, when asked, distinct numbers of its own in every
// other row, so that the table is full.
class Table {
public:
    Table(std::vector<IndicatorRecord> records, bool full)
        : records_(std::move(records)), full_(full), template_(TemplateOf(full)) {}

    const std::vector<IndicatorRecord>& Records() const { return records_; }
    bool Full() const { return full_; }
    int Size() const { return static_cast<int>(records_.size()); }

    // A row as the table was built.
    const IndicatorRecord& Original(int row) const {
        return row <= Size() ? records_[static_cast<size_t>(row) - 1] : template_.rows[row];
    }
    // Whether a number is in the table as built.
    bool Holds(uint32_t number) const {
        for (const IndicatorRecord& r : records_) {
            if (r.IdNumber == number) {
                return number != 0;
            }
        }
        const int row = static_cast<int>(number - 0x01000000u);
        return full_ && row > Size() && row <= IndicatorBase::RowCount;
    }

    // The table as built, to merge into; Restore puts it back.
    IndicatorBase& Build() {
        for (int row = 1; row <= Size(); ++row) {
            template_.work[row] = Original(row);
        }
        return template_.work;
    }
    const IndicatorBase& Work() const { return template_.work; }
    // The rows of Work that differ from the table as built.
    std::vector<int> ChangedRows() const {
        std::vector<int> changed;
        for (int row = 1; row <= Size(); ++row) {
            if (!SameRow(template_.work[row], Original(row))) {
                changed.push_back(row);
            }
        }
        // The rest in blocks: a merge changes a few rows of 5000.
        constexpr int Block = 256;
        for (int first = Size() + 1; first <= IndicatorBase::RowCount; first += Block) {
            const int count = std::min(Block, IndicatorBase::RowCount + 1 - first);
            if (std::memcmp(&template_.work[first], &template_.rows[first],
                            sizeof(IndicatorRecord) * static_cast<size_t>(count)) == 0) {
                continue;
            }
            for (int row = first; row < first + count; ++row) {
                if (!SameRow(template_.work[row], template_.rows[row])) {
                    changed.push_back(row);
                }
            }
        }
        return changed;
    }
    void Restore(const std::vector<int>& changed) {
        for (int row = 1; row <= Size(); ++row) {
            template_.work[row] = template_.rows[row];
        }
        for (const int row : changed) {
            template_.work[row] = template_.rows[row];
        }
    }

    // The file of the table as built; RestoreFile puts the template's back.
    std::span<const uint8_t> File() {
        for (size_t k = 0; k < records_.size(); ++k) {
            const IndicatorRecord::Bytes bytes = records_[k].ToBytesLE();
            std::copy(bytes.begin(), bytes.end(),
                      template_.workFile.begin() +
                          static_cast<std::ptrdiff_t>(k * IndicatorRecord::Size));
        }
        return template_.workFile;
    }
    void RestoreFile() {
        const auto end = static_cast<std::ptrdiff_t>(records_.size() * IndicatorRecord::Size);
        std::copy(template_.file.begin(), template_.file.begin() + end, template_.workFile.begin());
    }

private:
    std::vector<IndicatorRecord> records_;
    bool full_;
    Template& template_;
};

void CheckMerge(Table& table, const std::vector<IndicatorRecord>& incoming, FuzzInput& answers,
                ConflictAnswer fallback) {
    InputDecider decider(answers, fallback);
    const MergeResult result = MergeRecords(table.Build(), incoming, decider);
    const MergeCounts& counts = result.counts;
    // Every question counts, but the one answered with Cancel; "for all" counts unasked ones.
    FUZZ_CHECK(counts.conflicts + (result.end == MergeEnd::Cancelled ? 1 : 0) >= decider.asked);
    FUZZ_CHECK(counts.conflictsTaken <= counts.conflicts);

    // A row that did not change lost nothing; the changed ones are looked at.
    const std::vector<int> changed = table.ChangedRows();
    const IndicatorBase& after = table.Work();
    std::set<uint32_t> placedNumbers;
    int placed = 0;
    int emptied = 0;
    for (const int row : changed) {
        const IndicatorRecord& was = table.Original(row);
        const IndicatorRecord& is = after[row];
        if (was.IdNumber == 0) {
            placed += is.IdNumber != 0 ? 1 : 0;
            placedNumbers.insert(is.IdNumber);
            continue;
        }
        emptied += is.IdNumber == 0 ? 1 : 0;
        // No number and no date of the table is lost, and no note either.
        FUZZ_CHECK(is.IdNumber == was.IdNumber);
        for (size_t j = 0; j < 16; ++j) {
            FUZZ_CHECK(!was.DateSlots[j].IsSet() || is.DateSlots[j].IsSet());
        }
        FUZZ_CHECK(was.InfoTextBytes().isEmpty() || !is.InfoTextBytes().isEmpty());
        FUZZ_CHECK(was.PipeWall == 0.0 || is.PipeWall != 0.0);
    }
    FUZZ_CHECK(!changed.empty() == result.changed);
    FUZZ_CHECK(placed == counts.added);
    // Every incoming number is in the table unless the merge stopped, and each new number
    // takes one row at most: a number placed once takes its later copies in.
    std::set<uint32_t> newNumbers;
    for (const IndicatorRecord& r : incoming) {
        if (r.IdNumber == 0) {
            continue;
        }
        const bool held = table.Holds(r.IdNumber);
        FUZZ_CHECK(held || placedNumbers.count(r.IdNumber) != 0 ||
                   result.end != MergeEnd::Finished);
        if (!held) {
            newNumbers.insert(r.IdNumber);
        }
    }
    FUZZ_CHECK(counts.added <= static_cast<int>(newNumbers.size()));
    // No row emptied: the table's filled rows grew by the new ones.
    FUZZ_CHECK(placed - emptied == counts.added);
    FUZZ_CHECK(result.end != MergeEnd::TableFull || counts.skipped > 0);
    table.Restore(changed);
}

// Whether a filled row of the records is impossible; each one's reason is told.
bool AnyImpossible(const std::vector<IndicatorRecord>& records) {
    bool impossible = false;
    for (const IndicatorRecord& r : records) {
        const std::optional<QString> reason = ImpossibleRecordReason(r);
        FUZZ_CHECK(!reason || !reason->isEmpty());
        impossible = impossible || (r.IdNumber != 0 && reason.has_value());
    }
    return impossible;
}

// The file of a table is refused for a merge exactly when one of its filled rows is
// impossible.
void CheckFileReading(Table& table, bool impossible) {
    const MergeSource source = MergeSourceFromBytes(table.File(), QStringLiteral("other.Fbd"));
    table.RestoreFile();
    FUZZ_CHECK(source.error.isEmpty() == !impossible);
    FUZZ_CHECK(source.records.size() == (impossible ? 0u : size_t{IndicatorBase::RowCount}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    FuzzInput input(data, size);
    const uint8_t shape = input.Byte();
    const size_t countA = 1 + (shape & 0x3F) % MostRecords;
    const uint8_t second = input.Byte();
    const size_t countB = (second & 0x1F) % (MostRecords + 1);
    const bool fullA = (shape & 0x80) != 0;
    const bool fullB = (shape & 0x40) != 0;
    // Reading a file decodes all its 5000 rows, which costs more than a merge: the input asks
    // for it.
    const bool checkFiles = (second & 0x80) != 0;
    Table tableA(TakeRecords(input, countA), fullA);
    Table tableB(TakeRecords(input, countB), fullB);
    const std::vector<IndicatorRecord>& a = tableA.Records();
    const std::vector<IndicatorRecord>& b = tableB.Records();

    // Once the input's answers have run out, the rest are one "for all" answer it chose.
    const ConflictAnswer fallback =
        (second & 0x40) != 0 ? ConflictAnswer::TakeTheirsForAll : ConflictAnswer::KeepOursForAll;
    // One way or the other: each merge into a full table sorts its 5000 rows.
    if ((second & 0x20) != 0) {
        CheckMerge(tableB, a, input, fallback);
    } else {
        CheckMerge(tableA, b, input, fallback);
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
        Table self(unique, false);
        FuzzInput none(nullptr, 0);
        InputDecider decider(none, ConflictAnswer::Cancel);
        const MergeResult result = MergeRecords(self.Build(), unique, decider);
        FUZZ_CHECK(!result.changed && decider.asked == 0 && result.end == MergeEnd::Finished);
        self.Restore(self.ChangedRows());
    }

    // Every record is judged; the file of the first table is read where the input asks (the
    // second is made the same way, of no other records).
    const bool impossibleA = AnyImpossible(a);
    AnyImpossible(b);
    if (checkFiles) {
        CheckFileReading(tableA, impossibleA);
    }
    // The input itself as a file: of another size it is no database.
    const QString path = ScratchDir() + QStringLiteral("other.Fbd");
    WriteScratchFile(path, {data, size});
    const MergeSource raw = ReadMergeSource(path);
    FUZZ_CHECK(size == static_cast<size_t>(DatabaseFileSize) || !raw.error.isEmpty());
    FUZZ_CHECK(MergeSourceFromBytes({data, size}, path).error == raw.error);
    return 0;
}
