#include "database/record_merge.h"

#include "database_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace analyzer {
namespace {

using test::SampleRecord;

// Answers conflicts from a script and remembers each it was asked about.
class ScriptedDecider final : public MergeDecider {
public:
    struct Asked {
        uint32_t number;
        int row;
        bool text;
        bool wall;
    };

    explicit ScriptedDecider(std::deque<ConflictAnswer> answers = {})
        : answers_(std::move(answers)) {}
    ConflictAnswer DecideConflict(const MergeConflict& c) override {
        asked.push_back({c.ours.IdNumber, c.row, c.textDiffers, c.wallDiffers});
        EXPECT_EQ(c.ours.IdNumber, c.theirs.IdNumber);
        if (answers_.empty()) {
            ADD_FAILURE() << "a conflict nobody expected: " << c.ours.IdNumber;
            return ConflictAnswer::Cancel;
        }
        const ConflictAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void RowIsNewer(const IndicatorRecord&, int row) override { newerRows.push_back(row); }

    std::vector<Asked> asked;
    std::vector<int> newerRows;

private:
    std::deque<ConflictAnswer> answers_;
};

IndicatorRecord Annotated(IndicatorRecord r, const char* text, double wall) {
    r.SetInfoTextBytes(QByteArray(text));
    r.PipeWall = wall;
    return r;
}

// The records of rows 1..5000, as a file holds them.
std::vector<IndicatorRecord> Rows(const IndicatorBase& base) {
    std::vector<IndicatorRecord> rows;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        rows.push_back(base[row]);
    }
    return rows;
}

// Every filled row's number with the slots that hold a date, and the values of those dates.
std::multiset<std::vector<uint32_t>> NumbersAndDates(const IndicatorBase& base) {
    std::multiset<std::vector<uint32_t>> out;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        if (base[row].IdNumber == 0) {
            continue;
        }
        std::vector<uint32_t> entry{base[row].IdNumber};
        for (size_t j = 0; j < 16; ++j) {
            const DateSlot& d = base[row].DateSlots[j];
            entry.push_back(d.IsSet() ? (d.Year << 16 | d.Month << 8 | d.Day) : 0);
        }
        out.insert(entry);
    }
    return out;
}

TEST(MergeRules, OutdatedWhenTheTableKnowsADateTheIncomingRecordLacks) {
    const IndicatorRecord row = SampleRecord(1, 11, 3);
    struct Case {
        const char* name;
        IndicatorRecord incoming;
        bool outdated;
    };
    IndicatorRecord noInit = row;
    noInit.DateSlots[0] = {};
    IndicatorRecord lacksThird = row;
    lacksThird.DateSlots[3] = {};
    IndicatorRecord moreDates = SampleRecord(1, 11, 5);
    IndicatorRecord otherDates = row;
    otherDates.DateSlots[2] = {20, 1, 1};
    IndicatorRecord onlyNumberSlot = row;
    onlyNumberSlot.DateSlots[16] = {};
    const Case cases[] = {{"same", row, false},
                          {"no initialisation date", noInit, true},
                          {"lacks element 3", lacksThird, true},
                          {"knows more", moreDates, false},
                          {"other dates", otherDates, false},
                          {"slot 16 is not a date", onlyNumberSlot, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsOutdated(c.incoming, row), c.outdated) << c.name;
    }
}

TEST(MergeRecords, ATableMergedWithItselfStaysByteForByte) {
    IndicatorBase base;
    for (int row = 1; row <= 300; ++row) {
        base[row * 3] = Annotated(SampleRecord(static_cast<uint32_t>(1000 + row), 11, row % 11),
                                  row % 2 ? "колодец" : "", row % 3 ? 8.5 + row : 0.0);
    }
    base[1001] = base[1002] = SampleRecord(42, 9, 2); // a number twice, the same record
    const IndicatorBase before = base;
    ScriptedDecider decider;
    const MergeResult result = MergeRecords(base, Rows(before), decider);
    EXPECT_EQ(result.end, MergeEnd::Finished);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(Rows(base), Rows(before));
    EXPECT_TRUE(decider.asked.empty());
    EXPECT_EQ(result.counts.unchanged, 300 + 4); // each copy of 42 meets both rows
    EXPECT_EQ(result.counts.added + result.counts.updated + result.counts.outdated, 0);
}

// Two computers read the same network: each knows indicators the other lacks, and each has the
// later reading of some indicators they share (a later reading knows every earlier date).
TEST(MergeRecords, AIntoBAndBIntoAEndWithTheSameIndicatorsAndDates) {
    IndicatorBase a;
    IndicatorBase b;
    a[1] = Annotated(SampleRecord(10, 11, 2), "у моста", 0.0); // B read it later
    b[4] = Annotated(SampleRecord(10, 11, 5), "", 7.25);
    a[2] = SampleRecord(20, 11, 6); // A read it later
    b[1] = Annotated(SampleRecord(20, 11, 1), "", 6.0);
    a[3] = SampleRecord(30, 9, 1); // only A
    b[2] = SampleRecord(40, 9, 4); // only B
    b[3] = SampleRecord(50, 11, 3);
    a[9] = SampleRecord(50, 11, 3); // the same reading on both

    IndicatorBase aThenB = a;
    IndicatorBase bThenA = b;
    ScriptedDecider none;
    MergeRecords(aThenB, Rows(b), none);
    MergeRecords(bThenA, Rows(a), none);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(NumbersAndDates(aThenB), NumbersAndDates(bThenA));
    EXPECT_EQ(NumbersAndDates(aThenB).size(), 5u);
    // No note was lost either way: each side's text and wall are where the other had none.
    for (const IndicatorBase* merged : {&aThenB, &bThenA}) {
        for (int row = 1; row <= 10; ++row) {
            const IndicatorRecord& r = (*merged)[row];
            if (r.IdNumber == 10) {
                EXPECT_EQ(r.InfoText(), QStringLiteral("у моста"));
                EXPECT_EQ(r.PipeWall, 7.25);
                EXPECT_EQ(r.DateSlots[5], SampleRecord(10, 11, 5).DateSlots[5]);
            }
            if (r.IdNumber == 20) {
                EXPECT_EQ(r.PipeWall, 6.0);
                EXPECT_TRUE(r.DateSlots[6].IsSet());
            }
        }
    }
}

TEST(MergeRecords, AnOutdatedRecordLeavesTheNewerRowButGivesItsMissingNotes) {
    IndicatorBase base;
    const IndicatorRecord newer = Annotated(SampleRecord(7, 11, 4), "", 9.0);
    base[5] = newer;
    IndicatorRecord older = Annotated(SampleRecord(7, 11, 2), "задвижка", 12.0);
    older.AnalyzerNumber = 4242;
    older.ElementThickness = 55;
    ScriptedDecider decider({ConflictAnswer::KeepOurs}); // the walls differ
    const MergeResult result = MergeRecords(base, std::vector{older}, decider);
    EXPECT_EQ(result.counts.outdated, 1);
    EXPECT_EQ(result.counts.conflicts, 1);
    EXPECT_EQ(decider.newerRows, std::vector<int>{5});
    ASSERT_EQ(decider.asked.size(), 1u);
    EXPECT_TRUE(decider.asked[0].wall);
    EXPECT_FALSE(decider.asked[0].text);
    // The row's dates, element data and analyzer number stay; the text it lacked comes over.
    IndicatorRecord expected = newer;
    expected.SetInfoTextBytes("задвижка");
    EXPECT_EQ(base[5], expected);
    EXPECT_TRUE(result.changed);
}

TEST(MergeRecords, ANewerRecordReplacesTheRowAndKeepsItsNotesWhereTheRecordHasNone) {
    IndicatorBase base;
    base[2] = Annotated(SampleRecord(7, 11, 2), "колодец 5", 9.5);
    IndicatorRecord newer = SampleRecord(7, 11, 4);
    newer.AnalyzerNumber = 5150; // says which analyzer read it: taken as it is
    ScriptedDecider decider;
    const MergeResult result = MergeRecords(base, std::vector{newer}, decider);
    EXPECT_EQ(result.counts.updated, 1);
    EXPECT_EQ(base[2].DateSlots, newer.DateSlots);
    EXPECT_EQ(base[2].AnalyzerNumber, 5150u);
    EXPECT_EQ(base[2].InfoText(), QStringLiteral("колодец 5"));
    EXPECT_EQ(base[2].PipeWall, 9.5);

    // Only another analyzer number: not the same bytes, so updated, not unchanged.
    IndicatorRecord again = base[2];
    again.AnalyzerNumber = 1;
    EXPECT_EQ(MergeRecords(base, std::vector{again}, decider).counts.updated, 1);
    EXPECT_EQ(MergeRecords(base, std::vector{again}, decider).counts.unchanged, 1);
}

TEST(MergeRecords, EachConflictIsAskedAndTheAnswersDoWhatTheySay) {
    const auto table = [] {
        IndicatorBase base;
        for (int k = 1; k <= 4; ++k) {
            base[k] = Annotated(SampleRecord(static_cast<uint32_t>(k)), "наш", 5.0);
        }
        return base;
    };
    std::vector<IndicatorRecord> file;
    for (int k = 1; k <= 4; ++k) {
        file.push_back(Annotated(SampleRecord(static_cast<uint32_t>(k)), "их", 6.0));
    }
    file[2].PipeWall = 5.0;          // number 3: only the texts differ
    file[3].SetInfoTextBytes("наш"); // number 4: only the walls differ

    struct Case {
        const char* name;
        std::deque<ConflictAnswer> answers;
        std::vector<bool> theirs; // per number 1..4: the file's notes taken
        size_t asked;
    };
    using A = ConflictAnswer;
    const Case cases[] = {
        {"one by one",
         {A::KeepOurs, A::TakeTheirs, A::TakeTheirs, A::KeepOurs},
         {false, true, true, false},
         4},
        {"ours for all", {A::TakeTheirs, A::KeepOursForAll}, {true, false, false, false}, 2},
        {"theirs for all", {A::TakeTheirsForAll}, {true, true, true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndicatorBase base = table();
        ScriptedDecider decider(c.answers);
        const MergeResult result = MergeRecords(base, file, decider);
        ASSERT_EQ(decider.asked.size(), c.asked);
        EXPECT_TRUE(decider.asked[0].text && decider.asked[0].wall);
        if (c.asked == 4) {
            EXPECT_TRUE(decider.asked[2].text && !decider.asked[2].wall);
            EXPECT_TRUE(!decider.asked[3].text && decider.asked[3].wall);
        }
        EXPECT_EQ(result.counts.conflicts, 4);
        int taken = 0;
        const IndicatorBase ours = table();
        for (int k = 1; k <= 4; ++k) {
            const bool theirs = c.theirs[static_cast<size_t>(k - 1)];
            taken += theirs ? 1 : 0;
            const IndicatorRecord& expected = theirs ? file[static_cast<size_t>(k - 1)] : ours[k];
            EXPECT_EQ(base[k].InfoText(), expected.InfoText()) << k;
            EXPECT_EQ(base[k].PipeWall, expected.PipeWall) << k;
        }
        EXPECT_EQ(result.counts.conflictsTaken, taken);
    }
}

TEST(MergeRecords, CancelStopsAtOnce) {
    IndicatorBase base;
    base[1] = Annotated(SampleRecord(1), "наш", 0.0);
    const std::vector<IndicatorRecord> file{SampleRecord(9), Annotated(SampleRecord(1), "их", 0),
                                            SampleRecord(8)};
    ScriptedDecider decider({ConflictAnswer::Cancel});
    const MergeResult result = MergeRecords(base, file, decider);
    EXPECT_EQ(result.end, MergeEnd::Cancelled);
    EXPECT_EQ(result.counts.added, 1); // 9, before the question; 8 never came
    EXPECT_EQ(base[1].InfoText(), QStringLiteral("наш"));
    EXPECT_EQ(base.FindFreeRow(), 3);
}

// A file may hold a number twice (its own file brought it so): each copy is merged in turn, the
// second meeting the row the first one placed or updated.
TEST(MergeRecords, ANumberTwiceInTheFileIsMergedCopyByCopy) {
    IndicatorBase base;
    base[1] = SampleRecord(5);
    const std::vector<IndicatorRecord> file{
        Annotated(SampleRecord(77, 11, 2), "первая", 0.0),
        SampleRecord(77, 11, 4),                           // newer: replaces, keeps "первая"
        Annotated(SampleRecord(77, 11, 1), "вторая", 3.0), // older, other text: asked
    };
    ScriptedDecider decider({ConflictAnswer::TakeTheirs});
    const MergeResult result = MergeRecords(base, file, decider);
    EXPECT_EQ(base.FindFreeRow(), 3); // one row for 77
    EXPECT_EQ(result.counts.added, 1);
    EXPECT_EQ(result.counts.updated, 1);
    EXPECT_EQ(result.counts.outdated, 1);
    EXPECT_EQ(decider.newerRows, std::vector<int>{2});
    EXPECT_EQ(base[2].DateSlots, SampleRecord(77, 11, 4).DateSlots);
    EXPECT_EQ(base[2].InfoText(), QStringLiteral("вторая"));
    EXPECT_EQ(base[2].PipeWall, 3.0);

    // A number the table holds twice: the record meets both rows.
    base[3] = base[2];
    const MergeResult both = MergeRecords(base, std::vector{SampleRecord(77, 11, 6)}, decider);
    EXPECT_EQ(both.counts.updated, 2);
    EXPECT_TRUE(base[2].DateSlots[6].IsSet() && base[3].DateSlots[6].IsSet());
}

// Found by the fuzz target: a row that changes and changes back has not changed.
TEST(MergeRecords, ARowChangedAndChangedBackIsNoChange) {
    IndicatorBase base;
    base[1] = Annotated(SampleRecord(3), "наш", 0.0);
    const std::vector<IndicatorRecord> copies{Annotated(SampleRecord(3), "их", 0.0), base[1]};
    ScriptedDecider decider({ConflictAnswer::TakeTheirs, ConflictAnswer::TakeTheirs});
    const MergeResult result = MergeRecords(base, copies, decider);
    EXPECT_EQ(result.counts.updated, 2);
    EXPECT_EQ(base[1].InfoText(), QStringLiteral("наш"));
    EXPECT_FALSE(result.changed);
}

TEST(MergeRecords, AFullTableStopsAtTheFirstNewNumber) {
    IndicatorBase base;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        base[row] = SampleRecord(static_cast<uint32_t>(10000 + row));
    }
    base[4999] = {}; // one empty row
    const std::vector<IndicatorRecord> file{
        SampleRecord(10001, 11, 6), SampleRecord(1), {},
        SampleRecord(10002, 11, 6), SampleRecord(2), SampleRecord(3)};
    ScriptedDecider decider;
    const MergeResult result = MergeRecords(base, file, decider);
    EXPECT_EQ(result.end, MergeEnd::TableFull);
    EXPECT_EQ(base[4999].IdNumber, 1u);
    EXPECT_TRUE(base[1].DateSlots[6].IsSet());
    EXPECT_TRUE(base[2].DateSlots[6].IsSet()); // merged before the stop
    EXPECT_EQ(result.counts.added, 1);
    EXPECT_EQ(result.counts.updated, 2);
    EXPECT_EQ(result.counts.skipped, 2); // 2 and 3
}

TEST(MergeSummary, CountsInTheOrderAPersonReadsThem) {
    MergeCounts counts;
    counts.added = 3;
    counts.updated = 2;
    counts.unchanged = 10;
    counts.outdated = 1;
    EXPECT_EQ(MergeSummaryLine(counts),
              QStringLiteral("Новых: 3, обновлено: 2, без изменений: 10, "
                             "устаревших в файле: 1, с расхождениями: 0"));
    counts.conflicts = 2;
    counts.conflictsTaken = 1;
    counts.skipped = 4;
    EXPECT_EQ(MergeSummaryItems(counts).mid(4),
              (QStringList{QStringLiteral("с расхождениями: 2 (взято из файла: 1)"),
                           QStringLiteral("пропущено (база переполнена): 4")}));
}

TEST(MergeSummary, WallsThatLookAlikeShowEveryDigit) {
    EXPECT_EQ(ConflictWallTexts(9.5, 10.0),
              (std::pair{QStringLiteral("9.50 мм"), QStringLiteral("10.00 мм")}));
    EXPECT_EQ(ConflictWallTexts(9.501, 9.5),
              (std::pair{QStringLiteral("9.501 мм"), QStringLiteral("9.5 мм")}));
    EXPECT_EQ(ConflictWallTexts(0.0, 7.0).first, QStringLiteral("не определена"));
}

} // namespace
} // namespace analyzer
