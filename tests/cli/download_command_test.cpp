/*
 * Runs the download command against the simulated analyzer and compares three things: what the
 * tool prints, the database file it leaves, and the analyzer's memory. Download passes the same
 * database path and port each time, and ReadBack loads the file for comparison record by record.
 * The tests go from a fresh file through a merge to a broken read and to refusals, where the file
 * and the analyzer must stay as they were.
 */
#include "app/startup.h"
#include "cli_fixture.h"
#include "database/database_files.h"

namespace analyzer::cli::test {
namespace {

class DownloadCommand : public CliFixture {
protected:
    QString database() const { return file(QStringLiteral("Analyzer.Fbd")); }
    ToolRun Download(QStringList more = {}) {
        // The extra arguments come last, after a command line that is already complete, so a test
        // can add an option without repeating the others.
        return Run(QStringList{QStringLiteral("download"), QStringLiteral("--db"), database(),
                               QStringLiteral("--port"), QStringLiteral("COM20")} +
                   more);
    }
    IndicatorBase ReadBack() const {
        IndicatorBase base;
        // A short file is noted as a failure but does not stop the helper, so the caller still
        // gets a base to compare.
        EXPECT_TRUE(ReadDatabaseFile(database(), base).complete);
        return base;
    }
};

TEST_F(DownloadCommand, ANewDatabaseHoldsEveryRecordAndASecondRunChangesNothing) {
    device.FillSample(40, 3);
    StartSimulator();
    const ToolRun first = Download();
    ASSERT_EQ(first.exitCode, 0) << first;
    EXPECT_EQ(first.out, QStringLiteral("Новых: 40, обновлено: 0, без изменений: 0, устаревших в "
                                        "анализаторе: 0, пропущено: 0\nБаза данных записана: ") +
                             database() + QLatin1Char('\n'));

    // Each used page of the analyzer is a row of the file, as the program reads it.
    const IndicatorBase base = ReadBack();
    const auto memory = device.Memory();
    int rows = 0;
    for (int page = 0; page < RecordPageCount; ++page) {
        const std::span<const uint8_t, RecordPageSize> bytes(memory.data() + PageAddress(page),
                                                             RecordPageSize);
        // A page whose three number bytes are all zero is free and must not appear as a row.
        if (bytes[PageOffset::IdNumber] == 0 && bytes[PageOffset::IdNumber + 1] == 0 &&
            bytes[PageOffset::IdNumber + 2] == 0) {
            continue;
        }
        // Rows count from 1 and free pages leave no gap: if pages 0 and 2 were used and page 1
        // free, they would be rows 1 and 2. The serial number is passed in because a record also
        // names the analyzer it came from.
        EXPECT_EQ(base[++rows], RecordFromPage(bytes, device.SerialNumber())) << "page " << page;
    }
    EXPECT_EQ(rows, 40);
    // The row after the last one is still empty, so nothing was added beyond the 40.
    EXPECT_EQ(base[41].IdNumber, 0u);

    // Kept to show that a run with nothing new leaves the file the same byte for byte.
    const QByteArray written = read(QStringLiteral("Analyzer.Fbd"));
    const ToolRun second = Download();
    ASSERT_EQ(second.exitCode, 0) << second;
    EXPECT_TRUE(second.out.startsWith(QStringLiteral("Новых: 0, обновлено: 0, без изменений: 40")))
        << second;
    EXPECT_TRUE(second.out.contains(QStringLiteral("База данных не изменилась"))) << second;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), written);
}

TEST_F(DownloadCommand, MergesByTheProgramsRulesAndAnswersTheOutdatedQuestionAsTold) {
    // One page for each outcome of the merge: 501 is updated, 502 is outdated in the analyzer, and
    // 503 is missing from the database and so is new.
    StoreRecords({{0, Indicator(501, 2)}, {1, Indicator(502, 1)}, {2, Indicator(503, 0)}});
    StartSimulator();
    IndicatorBase base;
    base[1] = Indicator(501, 1); // the analyzer knows a date more: updated
    // The text and the pipe wall are set in the database row, to see that an update brings in the
    // dates without losing them.
    base[1].SetInfoTextBytes(QStringLiteral("у моста").toUtf8());
    base[1].PipeWall = 8.5;
    base[2] = Indicator(502, 3); // the database knows two dates more: outdated
    base[2].SetInfoTextBytes(QByteArray("keep"));
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(base));
    const auto memoryBefore = device.Memory();

    // No answer is given on the command line, so the question about outdated data counts as
    // answered with no.
    const ToolRun kept = Download();
    ASSERT_EQ(kept.exitCode, 0) << kept;
    EXPECT_TRUE(kept.out.startsWith(QStringLiteral(
        "Новых: 1, обновлено: 1, без изменений: 0, устаревших в анализаторе: 1 (переписано в "
        "анализаторе: 0, с ошибкой: 0), пропущено: 0\n")))
        << kept;
    EXPECT_TRUE(kept.err.contains(QStringLiteral(
        "внимание: В анализаторе по индикатору 502 содержатся устаревшие данные по сравнению с "
        "базой.\nОбновить данные в анализаторе?\nответ: нет (--update-analyzer no)")))
        << kept;
    IndicatorBase merged = ReadBack();
    // The second date is the one the database row lacked.
    EXPECT_EQ(merged[1].DateSlots[2], Indicator(501, 2).DateSlots[2]);
    EXPECT_EQ(merged[1].InfoText(), QStringLiteral("у моста"));
    EXPECT_DOUBLE_EQ(merged[1].PipeWall, 8.5);
    EXPECT_EQ(merged[1].AnalyzerNumber, device.SerialNumber());
    // The outdated page must not overwrite the richer row, so the whole record is compared, text
    // included.
    EXPECT_EQ(merged[2], base[2]);
    EXPECT_EQ(merged[3].IdNumber, 503u);
    EXPECT_EQ(device.Memory(), memoryBefore);

    // The first run left 502 outdated in the analyzer, so the same question comes up again and is
    // now answered with yes.
    const ToolRun rewritten =
        Download({QStringLiteral("--update-analyzer"), QStringLiteral("yes")});
    ASSERT_EQ(rewritten.exitCode, 0) << rewritten;
    EXPECT_TRUE(
        rewritten.out.contains(QStringLiteral("(переписано в анализаторе: 1, с ошибкой: 0)")))
        << rewritten;
    EXPECT_TRUE(rewritten.err.contains(QStringLiteral("ответ: да (--update-analyzer yes)")));
    const auto memory = device.Memory();
    // The database knew three dates of 502 and the page one, so finding the third date's year in
    // the page shows that the record was written back.
    EXPECT_EQ(memory[PageAddress(1) + 9], base[2].DateSlots[3].Year); // element 3 of page 1
    EXPECT_EQ(ReadBack()[2], base[2]);
}

TEST_F(DownloadCommand, AFailedReadLeavesTheDatabaseFileAsItWas) {
    device.FillSample(60, 1);
    device.SetStallAfter(100); // every reply longer than that stops
    StartSimulator();
    // A complete but empty database is in place first, so there is real content that a broken
    // download could damage.
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(IndicatorBase{}));
    const QByteArray before = read(QStringLiteral("Analyzer.Fbd"));
    const ToolRun run = Download();
    EXPECT_EQ(run.exitCode, 1) << run;
    // Error 6 is a connection lost during the work. A port where no analyzer answers at all gives
    // error 86 instead.
    EXPECT_TRUE(
        run.err.endsWith(QStringLiteral("analyzer-cli: ошибка 6: Нет связи через СОМ порт.\n")))
        << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), before);
}

TEST_F(DownloadCommand, RefusesShortFilesFoldersWhereTheProgramRunsAndWrongAnswers) {
    StartSimulator();
    // 1000 bytes are too few for a database. The tool must refuse the file and neither extend nor
    // replace it.
    write(QStringLiteral("Analyzer.Fbd"), QByteArray(1000, '\0'));
    const ToolRun shortFile = Download();
    EXPECT_EQ(shortFile.exitCode, 1) << shortFile;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")).size(), 1000);
    EXPECT_TRUE(device.RequestLog().empty()); // refused before the analyzer was asked

    // The short file has to go, or the next run could fail because of it and not because of the
    // held folder.
    QFile::remove(database());
    SingleInstance program(dir.path()); // as the program holds its folder while it runs
    ASSERT_EQ(program.Acquire(), SingleInstance::Result::Acquired);
    const ToolRun running = Download();
    EXPECT_EQ(running.exitCode, 1) << running;
    EXPECT_TRUE(running.err.contains(QStringLiteral("работает программа"))) << running;
    EXPECT_FALSE(QFileInfo::exists(database()));

    // The folder is still held here, yet the exit code is 2 and not 1: a wrong answer is a usage
    // error, whatever the state of the folder.
    const ToolRun wrong = Download({QStringLiteral("--update-analyzer"), QStringLiteral("maybe")});
    EXPECT_EQ(wrong.exitCode, 2) << wrong;
    EXPECT_TRUE(device.RequestLog().empty());
}

} // namespace
} // namespace analyzer::cli::test
