#include "database/record_merge.h"

#include "util/number_text.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>

namespace analyzer {

namespace {

bool SameBytes(const IndicatorRecord& a, const IndicatorRecord& b) {
    return a.ToBytesLE() == b.ToBytesLE();
}

bool HasWall(const IndicatorRecord& r) {
    return r.PipeWall != 0.0;
}

bool SameWall(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void CopyText(IndicatorRecord& to, const IndicatorRecord& from) {
    to.InfoLength = from.InfoLength;
    to.InfoBytes = from.InfoBytes;
}

// One merge: the rows of each number, the next empty row and a "for all" answer once given.
class Merge {
public:
    Merge(IndicatorBase& base, MergeDecider& decider) : base_(base), decider_(decider) {
        // (number, row) of every filled row, ordered, so each record finds its rows by a binary
        // search instead of a scan of 5000 rows; rows placed during the merge are looked up in
        // a map of their own.
        filled_.reserve(IndicatorBase::RowCount);
        for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
            const uint32_t number = base_[row].IdNumber;
            if (number != 0) {
                filled_.emplace_back(number, row);
            } else if (lowestFree_ > IndicatorBase::RowCount) {
                lowestFree_ = row;
            }
        }
        std::sort(filled_.begin(), filled_.end());
    }

    MergeResult Run(std::span<const IndicatorRecord> incoming) {
        for (auto next = incoming.begin(); next != incoming.end(); ++next) {
            const IndicatorRecord& record = *next;
            const uint32_t number = record.IdNumber;
            if (number == 0) {
                continue;
            }
            bool known = false;
            auto first = std::lower_bound(filled_.begin(), filled_.end(), NumberRow{number, 0});
            for (auto it = first; it != filled_.end() && it->first == number; ++it) {
                known = true;
                if (!IntoRow(record, it->second)) {
                    return Stop(MergeEnd::Cancelled);
                }
            }
            if (const auto placed = placed_.find(number); placed != placed_.end()) {
                known = true;
                if (!IntoRow(record, placed->second)) {
                    return Stop(MergeEnd::Cancelled);
                }
            }
            if (known) {
                continue;
            }
            if (lowestFree_ > IndicatorBase::RowCount) {
                result_.counts.skipped = static_cast<int>(
                    std::count_if(next, incoming.end(),
                                  [](const IndicatorRecord& r) { return r.IdNumber != 0; }));
                return Stop(MergeEnd::TableFull);
            }
            base_[lowestFree_] = record;
            ++result_.counts.added;
            placed_.emplace(number, lowestFree_);
            // Rows only fill up during a merge, so the next empty row lies further down.
            do {
                ++lowestFree_;
            } while (lowestFree_ <= IndicatorBase::RowCount && base_[lowestFree_].IdNumber != 0);
        }
        return Result();
    }

private:
    using NumberRow = std::pair<uint32_t, int>;

    MergeResult Stop(MergeEnd end) {
        result_.end = end;
        return Result();
    }

    // A row may change and change back (two copies of a number in the incoming records): what
    // counts is whether a row ends other than it began.
    MergeResult Result() {
        result_.changed = result_.counts.added != 0;
        for (const auto& [row, original] : originals_) {
            result_.changed = result_.changed || base_[row].ToBytesLE() != original;
        }
        return result_;
    }

    // One row with the number of the record. False when the decider cancelled.
    bool IntoRow(const IndicatorRecord& record, int row) {
        IndicatorRecord& target = base_[row];
        MergeCounts& counts = result_.counts;
        const QByteArray ourText = target.InfoTextBytes();
        const QByteArray theirText = record.InfoTextBytes();
        const bool textDiffers = !ourText.isEmpty() && !theirText.isEmpty() && ourText != theirText;
        const bool wallDiffers =
            HasWall(record) && HasWall(target) && !SameWall(record.PipeWall, target.PipeWall);
        bool takeTheirs = false;
        if (textDiffers || wallDiffers) {
            ConflictAnswer answer = forAll_.value_or(ConflictAnswer::Cancel);
            if (!forAll_) {
                answer = decider_.DecideConflict({target, record, row, textDiffers, wallDiffers});
            }
            switch (answer) {
            case ConflictAnswer::Cancel:
                return false;
            case ConflictAnswer::KeepOursForAll:
                forAll_ = ConflictAnswer::KeepOurs;
                break;
            case ConflictAnswer::TakeTheirsForAll:
                forAll_ = ConflictAnswer::TakeTheirs;
                break;
            case ConflictAnswer::KeepOurs:
            case ConflictAnswer::TakeTheirs:
                break;
            }
            takeTheirs =
                answer == ConflictAnswer::TakeTheirs || answer == ConflictAnswer::TakeTheirsForAll;
            ++counts.conflicts;
            counts.conflictsTaken += takeTheirs ? 1 : 0;
        }
        // The dates decide whose record the row holds; the text and the wall are the person's
        // notes and are kept from whichever side has them, so neither side's is lost.
        const bool outdated = IsOutdated(record, target);
        IndicatorRecord merged = outdated ? target : record;
        if (theirText.isEmpty() || (textDiffers && !takeTheirs)) {
            CopyText(merged, target);
        } else if (ourText.isEmpty() || textDiffers) {
            CopyText(merged, record);
        }
        if (!HasWall(record) || (wallDiffers && !takeTheirs)) {
            merged.PipeWall = target.PipeWall;
        } else if (!HasWall(target) || wallDiffers) {
            merged.PipeWall = record.PipeWall;
        }
        const bool same = SameBytes(merged, target);
        if (outdated) {
            ++counts.outdated;
        } else {
            ++(same ? counts.unchanged : counts.updated);
        }
        if (!same) {
            originals_.try_emplace(row, target.ToBytesLE());
            target = merged;
        }
        if (outdated) {
            decider_.RowIsNewer(record, row);
        }
        return true;
    }

    IndicatorBase& base_;
    MergeDecider& decider_;
    std::vector<NumberRow> filled_;
    std::unordered_map<uint32_t, int> placed_; // a new number has one row: later ones meet it
    int lowestFree_ = IndicatorBase::RowCount + 1;
    std::optional<ConflictAnswer> forAll_;
    std::unordered_map<int, IndicatorRecord::Bytes> originals_; // rows changed, as they were
    MergeResult result_;
};

} // namespace

bool IsOutdated(const IndicatorRecord& incoming, const IndicatorRecord& row) {
    for (size_t j = 0; j < 16; ++j) {
        if (!incoming.DateSlots[j].IsSet() && row.DateSlots[j].IsSet()) {
            return true;
        }
    }
    return false;
}

MergeResult MergeRecords(IndicatorBase& base, std::span<const IndicatorRecord> incoming,
                         MergeDecider& decider) {
    return Merge(base, decider).Run(incoming);
}

QStringList MergeSummaryItems(const MergeCounts& counts) {
    QStringList items{
        QStringLiteral("новых: %1").arg(counts.added),
        QStringLiteral("обновлено: %1").arg(counts.updated),
        QStringLiteral("без изменений: %1").arg(counts.unchanged),
        QStringLiteral("устаревших в файле: %1").arg(counts.outdated),
    };
    QString conflicts = QStringLiteral("с расхождениями: %1").arg(counts.conflicts);
    if (counts.conflicts != 0) {
        conflicts += QStringLiteral(" (взято из файла: %1)").arg(counts.conflictsTaken);
    }
    items << conflicts;
    if (counts.skipped != 0) {
        items << QStringLiteral("пропущено (база переполнена): %1").arg(counts.skipped);
    }
    return items;
}

QString MergeSummaryLine(const MergeCounts& counts) {
    QString line = MergeSummaryItems(counts).join(QStringLiteral(", "));
    line[0] = line[0].toUpper();
    return line;
}

std::pair<QString, QString> ConflictWallTexts(double ours, double theirs) {
    const auto text = [](double wall, const QString& number) {
        return wall == 0.0 ? QStringLiteral("не определена") : number + QStringLiteral(" мм");
    };
    std::pair<QString, QString> texts{text(ours, FixedText(ours, 0, 2, Ties::AwayFromZero)),
                                      text(theirs, FixedText(theirs, 0, 2, Ties::AwayFromZero))};
    if (texts.first == texts.second && !SameWall(ours, theirs)) {
        const auto shortest = [](double wall) {
            return QString::number(wall, 'g', QLocale::FloatingPointShortest);
        };
        texts = {text(ours, shortest(ours)), text(theirs, shortest(theirs))};
    }
    return texts;
}

} // namespace analyzer
