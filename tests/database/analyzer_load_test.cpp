#include "database/analyzer_load.h"

#include "analyzer_fixture.h"
#include "database/database_files.h"
#include "database/main_table.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::AnalyzerFixture;
using test::Request;
using test::SampleRecord;

// The fixture's device, session and operator are members here. AnalyzerFixture is not tied to the
// test class, so tests that loop over cases create a fresh one for each pass.
class LoadFromAnalyzerTest : public ::testing::Test, public AnalyzerFixture {
protected:
    // Every active page of the analyzer is in the table as it was read.
    void ExpectEveryActivePageInTheTable() {
        // Counts the pages compared. Without the check at the end, an empty memory would pass with
        // nothing compared.
        int found = 0;
        for (int page = 0; page < 500; ++page) {
            const RecordPage bytes = PageAt(page);
            // Whether a page is in use is decided by its bytes, not by the active marks that start
            // at 32250.
            if (IsFreePage(bytes)) {
                continue;
            }
            // The serial number is passed in separately and is not taken from the page.
            const auto expected = RecordFromPage(bytes, device.SerialNumber());
            bool seen = false;
            // Rows count from 1. The record may be in any row, so the scan ends at the first equal
            // one.
            for (int row = 1; row <= IndicatorBase::RowCount && !seen; ++row) {
                seen = session.database.IndicatorBase[row] == expected;
            }
            EXPECT_TRUE(seen) << "page " << page;
            ++found;
        }
        EXPECT_GT(found, 0);
    }
};

TEST_F(LoadFromAnalyzerTest, NewCommandSetReadsTheActiveRecordsPacked) {
    device.FillSample(20, 7);
    device.SetSerialNumber(4321);
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(session.link.LinkError(), 0);
    ExpectEveryActivePageInTheTable();
    EXPECT_EQ(Count(60), 1);
    EXPECT_EQ(Sent({64, 67}), (std::vector<Request>{{64, 0, 0, 0}, {67, 0, 0, 0}}));
    EXPECT_EQ(Count(5), 0);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 21);
    EXPECT_NE(session.database.RowMap[20], 0);
    EXPECT_EQ(session.database.RowMap[21], 0);

    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Загрузка данных из анализатора № 4321")));
    EXPECT_TRUE(
        op.statuses.contains(QStringLiteral("Количество активных записей: 20 [Байт: 1280]")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Анализ данных")));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
    EXPECT_EQ(op.progressMax, 1280u);
    EXPECT_EQ(session.link.Progress(), ProgressMode::Off);
    EXPECT_EQ(clock.pausedMs >= 2000, true); // the count and the analysis pauses
}

TEST_F(LoadFromAnalyzerTest, OldCommandSetOrTheOptionReadsTheWholeMemory) {
    for (bool optionInsteadOfFirmware : {false, true}) {
        AnalyzerFixture f;
        f.device.FillSample(30, 11);
        if (optionInsteadOfFirmware) {
            f.session.settings.FlagOldConnect = true;
        } else {
            f.device.SetOldFirmware(true);
        }
        ReadAnalyzerIntoTable(f.session.ForDatabase());
        EXPECT_EQ(f.session.link.LinkError(), 0);
        EXPECT_EQ(f.Sent({5}), (std::vector<Request>{{5, 0, 0, 0}}));
        EXPECT_EQ(f.Count(64) + f.Count(67), 0);
        EXPECT_EQ(f.Count(60), optionInsteadOfFirmware ? 0 : 1);
        EXPECT_EQ(f.op.progressMax, 32767u);
        EXPECT_EQ(f.session.database.IndicatorBase.FindFreeRow(), 31);
        EXPECT_EQ(f.op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
    }
}

TEST_F(LoadFromAnalyzerTest, NoActiveRecordsSendsNoCommand67) {
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(Count(64), 1);
    EXPECT_EQ(Count(67), 0);
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 1);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
}

TEST_F(LoadFromAnalyzerTest, ProgressFollowsTheBytesReceived) {
    device.FillSample(100, 3);
    server->SetPaced(true); // 6400 bytes at the line's speed take about a second
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(op.progressMax, 6400u);
    const bool between = std::any_of(op.progressHistory.begin(), op.progressHistory.end(),
                                     [](uint32_t p) { return p > 0 && p < 6400; });
    EXPECT_TRUE(between);
    EXPECT_EQ(op.progressHistory.back(), 0u);
}

TEST_F(LoadFromAnalyzerTest, MergeKeepsTextAndWallAndPlacesNewRecordsLow) {
    IndicatorRecord known = SampleRecord(1001, 11, 2);
    IndicatorRecord fresh = SampleRecord(2002, 11, 1);
    IndicatorRecord third = SampleRecord(3003, 11, 0);
    StorePages(
        {{3, PageFromRecord(known)}, {9, PageFromRecord(fresh)}, {10, PageFromRecord(third)}});
    // The table knows 1001 twice (a file brought it so), with text and wall thickness.
    IndicatorRecord row = SampleRecord(1001, 11, 1);
    row.SetInfoTextBytes("колодец 5");
    row.PipeWall = 9.5;
    row.AnalyzerNumber = 1;
    session.database.IndicatorBase[4] = row;
    session.database.IndicatorBase[7] = row;
    session.database.IndicatorBase[7].SetInfoTextBytes("копия");
    session.database.IndicatorBase[1] = SampleRecord(50);
    session.database.IndicatorBase[3] = SampleRecord(60);

    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_TRUE(op.messages.empty());
    for (int r : {4, 7}) {
        const auto& merged = session.database.IndicatorBase[r];
        EXPECT_EQ(merged.DateSlots, known.DateSlots);
        EXPECT_EQ(merged.AnalyzerNumber, device.SerialNumber());
        EXPECT_DOUBLE_EQ(merged.PipeWall, 9.5);
    }
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("колодец 5"));
    EXPECT_EQ(session.database.IndicatorBase[7].InfoText(), QStringLiteral("копия"));
    // New numbers take the lowest empty rows, with no text and no wall thickness.
    EXPECT_EQ(session.database.IndicatorBase[2].IdNumber, 2002u);
    EXPECT_EQ(session.database.IndicatorBase[2].InfoLength, 0);
    EXPECT_EQ(session.database.IndicatorBase[2].PipeWall, 0.0);
    EXPECT_EQ(session.database.IndicatorBase[5].IdNumber, 3003u);
    const MergeCounts& counts = session.database.LastMerge;
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.updated, 2); // by row: both rows of 1001
    EXPECT_EQ(counts.unchanged, 0);

    // A second load with another record gone from the table lands in the lowest row again.
    session.database.IndicatorBase[2] = {};
    session.database.IndicatorBase[2].PipeWall =
        3.0; // leftovers of a deleted row are not carried over
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(session.database.IndicatorBase[2].IdNumber, 2002u);
    EXPECT_EQ(session.database.IndicatorBase[2].PipeWall, 0.0);
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 6);
    EXPECT_EQ(counts.added, 1); // counted afresh by each load
    EXPECT_EQ(counts.unchanged, 3);
    EXPECT_EQ(counts.updated, 0);
}

TEST_F(LoadFromAnalyzerTest, OutdatedAnalyzerRecordAnsweredNoChangesNothing) {
    IndicatorRecord inAnalyzer = SampleRecord(777, 11, 2);
    StorePages({{0, PageFromRecord(SampleRecord(5))}, {1, PageFromRecord(inAnalyzer)}});
    const auto memoryBefore = device.Memory();
    const IndicatorRecord row = SampleRecord(777, 11, 4); // the table knows two more dates
    session.database.IndicatorBase[1] = row;
    op.answer(DialogResult::No);
    ReadAnalyzerIntoTable(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("В анализаторе по индикатору 777 содержатся устаревшие данные по "
                             "сравнению с базой.$Обновить данные в анализаторе?"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::Yes | DialogButtons::No);
    EXPECT_EQ(session.database.IndicatorBase[1], row);
    EXPECT_EQ(session.database.LastMerge.outdated, 1);
    EXPECT_EQ(session.database.LastMerge.analyzerFixed, 0);
    EXPECT_EQ(Count(29) + Count(21), 0);
    EXPECT_EQ(device.Memory(), memoryBefore);
}

TEST_F(LoadFromAnalyzerTest, OutdatedAnalyzerRecordAnsweredYesIsRewritten) {
    IndicatorRecord inAnalyzer = SampleRecord(777, 11, 2);
    StorePages({{0, PageFromRecord(SampleRecord(5))},
                {1, PageFromRecord(SampleRecord(6))},
                {2, PageFromRecord(inAnalyzer)}});
    const IndicatorRecord row = SampleRecord(777, 11, 4);
    session.database.IndicatorBase[9] = row;
    op.answer(DialogResult::Yes);
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(op.messages.size(), 1u); // the question only
    EXPECT_EQ(session.database.IndicatorBase[9], row);
    EXPECT_EQ(session.database.LastMerge.outdated, 1);
    EXPECT_EQ(session.database.LastMerge.analyzerFixed, 1);

    EXPECT_EQ(Sent({29}), (std::vector<Request>{{29, 0, 0, 0}, {29, 0, 1, 0}, {29, 0, 2, 0}}));
    const auto writes = Sent({21});
    ASSERT_EQ(writes.size(), 48u);
    for (int i = 0; i < 48; ++i) {
        const int address = 2 * 64 + i;
        const auto& slot = row.DateSlots[static_cast<size_t>(i / 3)];
        const uint8_t value = i % 3 == 0 ? slot.Year : i % 3 == 1 ? slot.Month : slot.Day;
        EXPECT_EQ(writes[static_cast<size_t>(i)], (Request{21, static_cast<uint8_t>(address >> 8),
                                                           static_cast<uint8_t>(address), value}));
    }
    const RecordPage page = PageAt(2);
    EXPECT_EQ(RecordFromPage(page, 0).DateSlots[4], row.DateSlots[4]);
    EXPECT_EQ(page[51], inAnalyzer.ElementCount); // the rest of the page stays
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Поиск индикатора в анализаторе ...777")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("777   777    2")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Запись данных в анализатор ...")));
}

// Answers the outdated question with Yes after making the analyzer fall silent.
class SilencingOperator : public test::ScriptedOperator {
public:
    explicit SilencingOperator(sim::AnalyzerDevice& device) : device_(device) {}
    int MessageDialog(const QString& code, const QString& text, DialogType type,
                      int buttons) override {
        // Told by its beginning, since the number of the indicator follows. Other dialogs go
        // straight to the base class, so the error message that comes later gets no queued answer.
        if (text.startsWith(QStringLiteral("В анализаторе по индикатору"))) {
            // The dialog is shown after the memory has been read and before the rewrite begins.
            // Silence set any earlier would make the load itself fail.
            device_.SetNoReply(true);
            // Queued just before the base class takes it as the answer to this same question.
            answer(DialogResult::Yes);
        }
        return ScriptedOperator::MessageDialog(code, text, type, buttons);
    }

private:
    sim::AnalyzerDevice& device_;
};

TEST_F(LoadFromAnalyzerTest, FailedRewriteIsReportedAndTheMergeGoesOn) {
    StorePages({{0, PageFromRecord(SampleRecord(777, 11, 1))},
                {1, PageFromRecord(SampleRecord(888, 11, 1))}});
    SilencingOperator silencing(device);
    Session s(silencing, clock, session.paths);
    s.link.SetPortRoots(Roots());
    s.database.IndicatorBase[1] = SampleRecord(777, 11, 3);
    ReadAnalyzerIntoTable(s.ForDatabase());
    ASSERT_EQ(silencing.messages.size(), 2u);
    EXPECT_EQ(silencing.messages[1].text,
              QStringLiteral("Ошибка записи. Данные в базе и анализаторе $остаются прежними."));
    EXPECT_EQ(silencing.messages[1].type, DialogType::Error);
    EXPECT_EQ(s.link.LinkError(), 0);
    EXPECT_EQ(s.database.IndicatorBase[2].IdNumber, 888u); // the next record was still merged
    EXPECT_EQ(s.database.LastMerge.analyzerFailed, 1);
    EXPECT_EQ(s.database.LastMerge.added, 1);
    EXPECT_TRUE(s.database.UnsavedAnalyzerData);
}

TEST_F(LoadFromAnalyzerTest, FullTableStopsTheMerge) {
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        session.database.IndicatorBase[row] = SampleRecord(static_cast<uint32_t>(10000 + row));
    }
    StorePages(
        {{0, PageFromRecord(SampleRecord(10001, 11, 5))}, {1, PageFromRecord(SampleRecord(99))}});
    ReadAnalyzerIntoTable(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("База данных переполнена!"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(session.database.IndicatorBase[1].DateSlots[5].Year, 15); // merged before the stop
    EXPECT_EQ(session.database.LastMerge.updated, 1);
    EXPECT_EQ(session.database.LastMerge.skipped, 1);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    EXPECT_NE(op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
}

TEST_F(LoadFromAnalyzerTest, ImpossibleActiveCountMergesNothing) {
    device.FillSample(3, 1);
    device.SetNotRecognised({64}); // 222, 222: a count of 57054
    ReadAnalyzerIntoTable(session.ForDatabase());
    EXPECT_EQ(Count(67), 0);
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 1);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_TRUE(op.messages[0].text.contains(QStringLiteral("57054")));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_FALSE(session.database.UnsavedAnalyzerData);
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(LoadFromAnalyzerTest, FailedReadKeepsEarlierUnsavedData) {
    device.FillSample(5, 2);
    ReadAnalyzerIntoTable(session.ForDatabase());
    ASSERT_TRUE(session.database.UnsavedAnalyzerData);
    const auto rows = session.database.IndicatorBase[3];
    device.SetNoReply(true);
    ReadAnalyzerIntoTable(session.ForDatabase());
    ASSERT_FALSE(op.messages.empty());
    EXPECT_EQ(op.messages.back().type, DialogType::Error); // the link error was shown
    EXPECT_TRUE(op.statuses.last().startsWith(QStringLiteral("Ошибка  [")));
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(session.database.IndicatorBase[3], rows);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData); // still offered for saving at exit
}

TEST_F(LoadFromAnalyzerTest, LoadDatabaseThenAnalyzer) {
    DatabaseFixture source;
    source.session.database.IndicatorBase[1] = SampleRecord(42);
    source.session.database.IndicatorBase[1].SetInfoTextBytes("из файла");
    dir.write(databaseName(), DatabaseFileBytes(source.session.database.IndicatorBase));
    StorePages({{0, PageFromRecord(SampleRecord(42, 11, 3))}});
    LoadDatabaseAndAnalyzer(session.ForDatabase());
    EXPECT_TRUE(session.database.DatabaseLoaded);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Данные загружены из файла")));
    EXPECT_EQ(session.database.IndicatorBase[1].InfoText(), QStringLiteral("из файла"));
    EXPECT_EQ(session.database.IndicatorBase[1].AnalyzerNumber, device.SerialNumber());
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
}

TEST_F(LoadFromAnalyzerTest, AFailedFileLoadStopsBeforeTheAnalyzerAMissingFileDoesNot) {
    const struct {
        const char* name;
        bool fileThere;
        bool analyzerRead;
    } cases[] = {
        {"a short file", true, false},
        {"no file", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyzerFixture f;
        f.device.FillSample(5, 2);
        if (c.fileThere) {
            // Five whole records and part of a sixth: the file ends early.
            f.dir.write(f.databaseName(), QByteArray(5 * IndicatorRecord::Size + 100, '\0'));
        }
        LoadDatabaseAndAnalyzer(f.session.ForDatabase());
        EXPECT_EQ(f.device.RequestLog().empty(), !c.analyzerRead);
        EXPECT_EQ(f.session.database.UnsavedAnalyzerData, c.analyzerRead);
        EXPECT_EQ(f.session.database.IndicatorBase.FindFreeRow(), c.analyzerRead ? 6 : 1);
        EXPECT_FALSE(f.op.statuses.contains(QStringLiteral("Данные загружены из файла")));
        EXPECT_EQ(f.op.standardErrors.size(), c.fileThere ? 1 : 0);
        EXPECT_EQ(f.session.link.LinkError(), 0);
        if (!c.fileThere) {
            ASSERT_FALSE(f.op.messages.empty());
            EXPECT_EQ(f.op.messages[0].text, QStringLiteral("Файл базы данных не найден!"));
            EXPECT_EQ(f.op.statuses.last(), QStringLiteral("Загрузка данных завершена."));
        }
    }
}

} // namespace
} // namespace analyzer
