#include "database/table_csv.h"

#include "database/main_table.h"
#include "database_fixture.h"
#include "support/csv_read_back.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

// Turns an exported day.month.year text back into a slot stored as year, month, day, with the year
// counted from 2000: "01.03.2011" gives {11, 3, 1}. An empty field gives the all-zero slot, which
// is how a missing date is stored. The value() calls keep a malformed text from reading past the
// list after the size check has failed.
DateSlot ParseDate(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    EXPECT_EQ(parts.size(), 3) << text.toStdString();
    EXPECT_EQ(parts.value(0).size(), 2);
    EXPECT_EQ(parts.value(1).size(), 2);
    EXPECT_EQ(parts.value(2).size(), 4);
    return {static_cast<uint8_t>(parts.value(2).toInt() - 2000),
            static_cast<uint8_t>(parts.value(1).toInt()),
            static_cast<uint8_t>(parts.value(0).toInt())};
}

class TableCsv : public ::testing::Test, public DatabaseFixture {
protected:
    QString csvPath() const { return dir.file(QStringLiteral("table.csv")); }

    // Numbers 300, 7, 12 and 16777215 in rows 5, 1, 9 and 20; texts that need quoting and one
    // that a spreadsheet would take for a formula.
    void FillTable() {
        IndicatorBase& base = session.database.IndicatorBase;
        base[5] = SampleRecord(300);
        base[5].SetInfoTextBytes(QStringLiteral("Врезка; \"старая\" труба").toUtf8());
        base[5].PipeWall = 12.5;
        base[1] = SampleRecord(7);
        base[1].AnalyzerNumber = 0;
        base[9] = SampleRecord(12, 16, 15);
        base[9].FirstThickness = 250;
        base[9].ThicknessStep = 50;
        base[9].IsMonolith = 1;
        base[9].PipeWall = 7.125;
        base[9].SetInfoTextBytes(QStringLiteral("=СУММ(A1)\r\nвторая строка").toUtf8());
        base[20].IdNumber = 16777215; // nothing else known
        RefreshTable(session.ForDatabase());
    }
};

TEST_F(TableCsv, ReadsBackThroughAnIndependentParserAsTheRecords) {
    FillTable();
    QString error;
    ASSERT_TRUE(WriteTableCsv(session.database, csvPath(), &error)) << error.toStdString();

    const auto csv = test::ReadCsvWithPython(csvPath());
    ASSERT_TRUE(csv.parsed) << csv.error.toStdString();
    EXPECT_TRUE(csv.byteOrderMark);
    ASSERT_EQ(csv.rows.size(), 5u);
    EXPECT_EQ(csv.rows[0], TableCsvTitles());
    EXPECT_EQ(csv.rows[0].size(), 28);

    const IndicatorBase& base = session.database.IndicatorBase;
    const uint32_t order[] = {7, 12, 300, 16777215};
    for (int gridRow = 1; gridRow <= 4; ++gridRow) {
        SCOPED_TRACE(gridRow);
        const QStringList& f = csv.rows[static_cast<size_t>(gridRow)];
        ASSERT_EQ(f.size(), 28);
        const IndicatorRecord& r = base[session.database.RowMap[static_cast<size_t>(gridRow)]];
        EXPECT_EQ(r.IdNumber, order[gridRow - 1]);
        EXPECT_EQ(f[0], QString::number(gridRow));
        EXPECT_EQ(f[1].toUInt(), r.IdNumber);
        EXPECT_EQ(ParseDate(f[2]), r.InitDate);
        EXPECT_EQ(f[3], CellText(session.ForDatabase(), gridRow, 3).trimmed());
        if (r.PipeWall == 0.0) {
            EXPECT_EQ(f[4], QStringLiteral("Не определена"));
        } else {
            // The table's figure with a decimal comma.
            EXPECT_EQ(f[4], CellText(session.ForDatabase(), gridRow, 4)
                                .trimmed()
                                .replace(QLatin1Char('.'), QLatin1Char(',')));
            EXPECT_NEAR(QString(f[4]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                        r.PipeWall, 0.005);
        }
        EXPECT_EQ(f[5],
                  r.AnalyzerNumber != 0 ? QString::number(r.AnalyzerNumber) : QStringLiteral("-"));
        EXPECT_EQ(ParseDate(f[7]), r.MadeDate);
        EXPECT_EQ(f[8].toInt(), std::max(r.ElementCount - 1, 0));
        EXPECT_EQ(f[9].toUInt(), r.ElementThickness);
        EXPECT_EQ(f[10],
                  r.IsMonolith ? QStringLiteral("Монолитный") : QStringLiteral("Пластинчатый"));
        EXPECT_EQ(f[11].toUInt(), r.FirstThickness);
        EXPECT_EQ(f[12].toUInt(), r.ThicknessStep);
        for (int k = 1; k <= 15; ++k) {
            EXPECT_EQ(ParseDate(f[12 + k]), r.DateSlots[static_cast<size_t>(k)]) << "element " << k;
        }
    }
    EXPECT_EQ(csv.rows[3][6], QStringLiteral("Врезка; \"старая\" труба"));
    // Kept a text: the apostrophe stops the spreadsheet from running it.
    EXPECT_EQ(csv.rows[2][6], QStringLiteral("'=СУММ(A1)\r\nвторая строка"));
    EXPECT_EQ(csv.rows[2][3], QStringLiteral("М 100 %"));
    EXPECT_EQ(csv.rows[2][4], QStringLiteral("7,13"));
    EXPECT_EQ(csv.rows[4][3], QString());
    EXPECT_EQ(csv.rows[4][8], QStringLiteral("0"));
}

TEST_F(TableCsv, LinesAreSeparatedBySemicolonsAndEndWithCrLf) {
    FillTable();
    const QByteArray bytes = TableCsvBytes(session.database);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Splitting at the line feed alone leaves the carriage return on each line, so the expected
    // texts end with \r. Only the first two lines are compared; the record after them has a line
    // break of its own.
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    EXPECT_EQ(QString::fromUtf8(lines[0]),
              QStringLiteral("ПП;Идент. номер;Дата иниц.;Процесс;Толщина трубы;№ АИКП;"
                             "Дополнительная информация;Дата выпуска;Количество ЭИ;"
                             "Толщина ЭИ, мкм;Тип ИКП;Толщина первого ЭИ монолита, мкм;"
                             "Шаг изменения толщины ЭИ монолита, мкм;Дата активации ЭИ 1;"
                             "Дата активации ЭИ 2;Дата активации ЭИ 3;Дата активации ЭИ 4;"
                             "Дата активации ЭИ 5;Дата активации ЭИ 6;Дата активации ЭИ 7;"
                             "Дата активации ЭИ 8;Дата активации ЭИ 9;Дата активации ЭИ 10;"
                             "Дата активации ЭИ 11;Дата активации ЭИ 12;Дата активации ЭИ 13;"
                             "Дата активации ЭИ 14;Дата активации ЭИ 15\r"));
    // Three dates are followed by twelve empty fields: separators are written even where nothing
    // is known.
    EXPECT_EQ(QString::fromUtf8(lines[1]),
              QStringLiteral("1;7;01.02.2010;П 30 %;Не определена;-;;15.01.2010;10;100;"
                             "Пластинчатый;0;0;01.03.2011;01.03.2012;01.03.2013;;;;;;;;;;;;\r"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST_F(TableCsv, ExportFromTheMenuReportsEmptyTablesAndWriteFailures) {
    // Nothing in the table: nothing written.
    EXPECT_FALSE(ExportTableToCsv(session.ForDatabase(), csvPath()));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Таблица пуста. Экспорт невозможен!"));
    EXPECT_FALSE(dir.exists(QStringLiteral("table.csv")));

    FillTable();
    const QString unwritable = dir.file(QStringLiteral("no/such/folder/table.csv"));
    EXPECT_FALSE(ExportTableToCsv(session.ForDatabase(), unwritable));
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(
        op.standardErrors[0].startsWith(QStringLiteral("Ошибка записи файла ") + unwritable));

    dir.write(QStringLiteral("table.csv"), "old");
    EXPECT_TRUE(ExportTableToCsv(session.ForDatabase(), csvPath()));
    EXPECT_EQ(op.statuses.last(),
              QStringLiteral("Таблица экспортирована в файл ") + QFileInfo(csvPath()).fileName());
    EXPECT_EQ(dir.read(QStringLiteral("table.csv")), TableCsvBytes(session.database));
}

} // namespace
} // namespace analyzer
