#pragma once

#include "database/indicator_record.h"

#include <QString>
#include <QStringList>

#include <span>
#include <utility>

namespace analyzer {

// What a merge of records into the table did. Every time a record meets a table row counts once
// as added, updated, unchanged or outdated; conflicts counts those meetings where a text or
// pipe wall had to be decided.
struct MergeCounts {
    int added = 0;          // new indicators, each in an empty row
    int updated = 0;        // rows that took the incoming record and changed
    int unchanged = 0;      // rows that took the incoming record, which was the same
    int outdated = 0;       // rows that know a date the incoming record lacks: their record stays
    int conflicts = 0;      // rows whose text or wall differed from the incoming one
    int conflictsTaken = 0; // of those, the incoming text and wall taken
    int analyzerFixed = 0;  // analyzer load: outdated rows whose analyzer copy was rewritten
    int analyzerFailed = 0; // analyzer load: the rewriting failed
    int skipped = 0;        // incoming records left out because the table was full
};

// True when the table row knows an initialisation or activation date (slots 0..15) that the
// incoming record lacks: the row is newer, and the record replaces nothing.
bool IsOutdated(const IndicatorRecord& incoming, const IndicatorRecord& row);

// How a conflicting text or pipe wall is decided.
enum class ConflictAnswer {
    KeepOurs,         // the row keeps its text and wall
    TakeTheirs,       // the row takes the incoming text and wall
    KeepOursForAll,   // KeepOurs, and the same for every later conflict of this merge
    TakeTheirsForAll, // TakeTheirs, likewise
    Cancel,           // stop the merge at once
};

// A row whose text or pipe wall differs from the non-empty one of an incoming record.
struct MergeConflict {
    const IndicatorRecord& ours;   // the table's row
    const IndicatorRecord& theirs; // the incoming record
    int row = 0;
    bool textDiffers = false;
    bool wallDiffers = false;
};

// The decisions a merge leaves to its caller.
class MergeDecider {
public:
    virtual ~MergeDecider() = default;
    virtual ConflictAnswer DecideConflict(const MergeConflict& conflict) = 0;
    // The row knows a date the incoming record lacks and stays as it is; the analyzer load
    // offers to rewrite the analyzer's copy here.
    virtual void RowIsNewer(const IndicatorRecord& incoming, int row) {
        (void)incoming;
        (void)row;
    }
};

enum class MergeEnd {
    Finished,
    TableFull, // no empty row for a new number; the records merged before stay merged
    Cancelled, // the decider cancelled; rows merged before stay changed, the caller may undo
};

struct MergeResult {
    MergeEnd end = MergeEnd::Finished;
    MergeCounts counts;
    bool changed = false; // a row was added, or a row's bytes end other than they began
};

// Merges records into the table in their order, by identification number: each record meets
// every row with its number, including a row an earlier record of this merge placed. A record
// outdated against a row leaves the row's record as it is; otherwise it replaces the row. Either
// way the text and the pipe wall are taken from the side that has them; where both have a text
// (or a wall) and they differ, the decider chooses. A number the table lacks takes the lowest
// empty row with the record as it is; records with number 0 are passed over.
MergeResult MergeRecords(IndicatorBase& base, std::span<const IndicatorRecord> incoming,
                         MergeDecider& decider);

// What a merge of a database file did, item by item in the order a person reads them, each
// starting in lower case: "новых: 1", "обновлено: 2", ... The analyzer's counts are the load's.
QStringList MergeSummaryItems(const MergeCounts& counts);
// The items in one line: "Новых: 1, обновлено: 2, ...".
QString MergeSummaryLine(const MergeCounts& counts);

// The two wall thicknesses of a conflict as text, in millimetres with two decimals as the
// table shows them, or with every digit they need when two decimals would make them look alike.
std::pair<QString, QString> ConflictWallTexts(double ours, double theirs);

} // namespace analyzer
