/*
 * Runs the export command on database files built in memory and checks the CSV it writes. The good
 * file is read back with Python's CSV reader, so a mistake in the quoting cannot be hidden by a
 * reader that shares it. The other test checks that a failed export leaves an earlier output alone
 * and reports the reason. No analyzer is needed here.
 */
#include "cli_fixture.h"
#include "database/database_files.h"
#include "database/table_csv.h"
#include "support/csv_read_back.h"

namespace analyzer::cli::test {
namespace {

class ExportCommand : public CliFixture {
protected:
    // Indicators 4242 (row 3) and 17 (row 8) with their texts.
    QByteArray SampleDatabase() const {
        // The rows are not adjacent and the larger number comes first, so the expected order, 17
        // before 4242, cannot come from copying the rows as they lie in the file.
        IndicatorBase base;
        base[3].IdNumber = 4242;
        base[3].MadeDate = {11, 5, 6};
        // Dates are year, month, day: {12, 1, 2} is exported as 02.01.2012. The first date slot
        // repeats the initial date.
        base[3].InitDate = base[3].DateSlots[0] = {12, 1, 2};
        base[3].DateSlots[1] = {13, 3, 4};
        base[3].ElementCount = 6;
        base[3].PipeWall = 9.5;
        // A semicolon, quotes and a line break are the characters that split a CSV field or row
        // unless it is quoted.
        base[3].SetInfoTextBytes(QStringLiteral("Узел 5; \"северный\"\nкран").toUtf8());
        base[8].IdNumber = 17;
        base[8].MadeDate = {9, 9, 9};
        base[8].ElementCount = 11;
        base[8].AnalyzerNumber = 100123;
        return DatabaseFileBytes(base);
    }
};

TEST_F(ExportCommand, WritesTheTableInItsOrderForAnIndependentCsvReader) {
    write(QStringLiteral("Analyzer.Fbd"), SampleDatabase());
    const ToolRun run = RunRaw({QStringLiteral("export"), QStringLiteral("--db"),
                                file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--csv"),
                                file(QStringLiteral("out.csv"))});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, QStringLiteral("Записей в таблице: 2, записано в ") +
                           file(QStringLiteral("out.csv")) + QLatin1Char('\n'));
    EXPECT_TRUE(run.err.isEmpty()) << run;

    const auto csv = analyzer::test::ReadCsvWithPython(file(QStringLiteral("out.csv")));
    ASSERT_TRUE(csv.parsed) << csv.error.toStdString();
    EXPECT_TRUE(csv.byteOrderMark);
    // The titles and two records. The line break inside the text must not count as another row.
    ASSERT_EQ(csv.rows.size(), 3u);
    EXPECT_EQ(csv.rows[0], TableCsvTitles());
    // Indicator 17 has no initial date, pipe wall or text, so this row shows what is written for
    // unset fields.
    EXPECT_EQ(csv.rows[1].mid(0, 7),
              (QStringList{"1", "17", "", "П 0 %", "Не определена", "100123", ""}));
    // The pipe wall is written with a decimal comma and two digits, 9.5 as 9,50, and a record
    // without an analyzer number gets a dash.
    EXPECT_EQ(csv.rows[2].mid(0, 7), (QStringList{"2", "4242", "02.01.2012", "П 20 %", "9,50", "-",
                                                  "Узел 5; \"северный\"\nкран"}));
    EXPECT_EQ(csv.rows[2][7], QStringLiteral("06.05.2011"));
    EXPECT_EQ(csv.rows[2][13], QStringLiteral("04.03.2013"));
}

TEST_F(ExportCommand, AShortOrMissingDatabaseLeavesTheOutputAsItWas) {
    // Known content in the output file, so that truncating it too early would show.
    write(QStringLiteral("out.csv"), "earlier export");
    // Keeps the first 192 * 10 + 5 = 1925 bytes, so the file opens but ends before the database is
    // complete.
    write(QStringLiteral("short.Fbd"), SampleDatabase().left(192 * 10 + 5));
    for (const char* name : {"short.Fbd", "missing.Fbd"}) {
        SCOPED_TRACE(name);
        const ToolRun run = RunRaw({QStringLiteral("export"), QStringLiteral("--db"),
                                    file(QString::fromLatin1(name)), QStringLiteral("--csv"),
                                    file(QStringLiteral("out.csv"))});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("analyzer-cli: "))) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(read(QStringLiteral("out.csv")), "earlier export");
    }
    // The database is whole this time, so the missing output folder is the one thing that can
    // fail.
    write(QStringLiteral("Analyzer.Fbd"), SampleDatabase());
    const ToolRun noFolder = RunRaw({QStringLiteral("export"), QStringLiteral("--db"),
                                     file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--csv"),
                                     file(QStringLiteral("no/folder/out.csv"))});
    EXPECT_EQ(noFolder.exitCode, 1) << noFolder;
    EXPECT_TRUE(noFolder.err.contains(QStringLiteral("не записан"))) << noFolder;
}

} // namespace
} // namespace analyzer::cli::test
