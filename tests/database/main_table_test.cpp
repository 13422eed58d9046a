#include "database/main_table.h"

#include "database_fixture.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

class MainTable : public ::testing::Test, public DatabaseFixture {};

TEST_F(MainTable, OrderedByNumberWithEmptyLinesBelow) {
    session.database.IndicatorBase[5] = SampleRecord(7);
    session.database.IndicatorBase[1] = SampleRecord(300);
    session.database.IndicatorBase[9] = SampleRecord(12);
    RefreshTable(session.ForDatabase());
    EXPECT_EQ(session.database.RowMap[1], 5);
    EXPECT_EQ(session.database.RowMap[2], 9);
    EXPECT_EQ(session.database.RowMap[3], 1);
    EXPECT_EQ(session.database.RowMap[4], 0);
    EXPECT_EQ(CellText(session.ForDatabase(), 1, 1), QStringLiteral("      7"));
    EXPECT_EQ(CellText(session.ForDatabase(), 3, 1), QStringLiteral("    300"));
    EXPECT_EQ(CellText(session.ForDatabase(), 4, 0), QStringLiteral(" 4"));
    for (int column = 1; column < GridColumnCount; ++column) {
        EXPECT_EQ(CellText(session.ForDatabase(), 4, column), QString());
    }
    EXPECT_EQ(RowShadeOf(session.database.IndicatorBase[session.database.RowMap[4]]),
              RowShade::Empty);
}

TEST_F(MainTable, SameNumberOrderedByRowAsText) {
    // Rows 3 and 8 have one digit: the lower first. Row 10 sorts before 3 as text.
    session.database.IndicatorBase[8] = SampleRecord(55);
    session.database.IndicatorBase[3] = SampleRecord(55);
    session.database.IndicatorBase[10] = SampleRecord(55);
    session.database.IndicatorBase[2] = SampleRecord(1234567); // seven digits sort as text as well
    RefreshTable(session.ForDatabase());
    EXPECT_EQ(session.database.RowMap[1], 10);
    EXPECT_EQ(session.database.RowMap[2], 3);
    EXPECT_EQ(session.database.RowMap[3], 8);
    EXPECT_EQ(session.database.RowMap[4], 2);
}

TEST_F(MainTable, CellTexts) {
    IndicatorRecord r = SampleRecord(4521, 10, 3);
    r.InitDate = {12, 3, 5};
    r.PipeWall = 7.5;
    r.AnalyzerNumber = 1024;
    r.SetInfoTextBytes("Задвижка 4");
    session.database.IndicatorBase[1] = r;
    IndicatorRecord bare = SampleRecord(9, 0, 0);
    bare.PipeWall = 0;
    bare.AnalyzerNumber = 0;
    bare.IsMonolith = 1;
    session.database.IndicatorBase[2] = bare;
    RefreshTable(session.ForDatabase());
    const QStringList first = {" 2",    "   4521", " 5/03/2012", " П 33 %",
                               " 7.50", "  1024",  " Задвижка 4"};
    const QStringList second = {" 1", "      9", " 1/02/2010", "", " Не определена", "   -", " "};
    for (int c = 0; c < GridColumnCount; ++c) {
        EXPECT_EQ(CellText(session.ForDatabase(), 2, c), first[c]) << "column " << c;
        EXPECT_EQ(CellText(session.ForDatabase(), 1, c), second[c]) << "column " << c;
    }
    session.database.IndicatorBase[1].PipeWall = 123.456;
    session.database.IndicatorBase[1].IsMonolith = 1;
    EXPECT_EQ(CellText(session.ForDatabase(), 2, 4), QStringLiteral(" 123.46"));
    EXPECT_EQ(CellText(session.ForDatabase(), 2, 3), QStringLiteral(" М 33 %"));
}

TEST(ProcessPercent, KindAndRoundedWear) {
    struct Case {
        int count;
        int corroded;
        bool made;
        const char* text;
    };
    // The divisor is the count less one. Halves round to the even number: 1 of 8 is 12.5 and gives
    // 12, 3 of 8 is 37.5 and gives 38. With count 1 or 0 there is nothing to divide by and the
    // text is empty.
    const Case cases[] = {
        {10, 3, true, " П 33 %"},   {11, 10, true, " П 100 %"}, {9, 1, true, " П 12 %"},
        {9, 3, true, " П 38 %"},    {3, 1, true, " П 50 %"},    {11, 3, false, " П 0 %"},
        {16, 15, true, " П 100 %"}, // slot 16 (the number) is never counted
        {1, 0, true, ""},           {0, 0, true, ""},
    };
    for (const auto& c : cases) {
        IndicatorRecord r = SampleRecord(1, c.count, c.corroded);
        // Without a year of manufacture the wear is reported as 0 % whatever the slots hold, but
        // the text is not blank.
        if (!c.made) {
            r.MadeDate.Year = 0;
        }
        EXPECT_EQ(ProcessPercent(r), QString::fromUtf8(c.text)) << c.count << "/" << c.corroded;
    }
}

TEST(RowShade, ColourOfEachState) {
    struct Case {
        const char* name;
        IndicatorRecord record;
        RowShade shade;
    };
    // The record comes in by value, so each case changes its own copy and the cases stay
    // independent.
    auto with = [](IndicatorRecord r, auto change) {
        change(r);
        return r;
    };
    // SampleRecord dates slot k in the year 2010 + k, so an untouched record is in order. Count 5
    // means four elements, hence five dates are Beyond, while counts of 16 and 200 both stop at
    // fifteen elements. The last case clears InitDate but leaves slot 0 filled and still gets
    // PartialWear: the shade does not require InitDate.
    const Case cases[] = {
        {"all ten corroded", SampleRecord(1, 11, 10), RowShade::FullWear},
        {"four corroded", SampleRecord(1, 11, 4), RowShade::PartialWear},
        {"none corroded", SampleRecord(1, 11, 0), RowShade::NoWear},
        {"gap at 3", with(SampleRecord(1, 11, 4), [](auto& r) { r.DateSlots[3] = {}; }),
         RowShade::Error},
        {"no year of manufacture",
         with(SampleRecord(1, 11, 4), [](auto& r) { r.MadeDate.Year = 0; }), RowShade::Empty},
        {"dates out of order",
         with(SampleRecord(1, 11, 4),
              [](auto& r) {
                  // Slot 2 becomes 2019 while slot 3 stays at 2013, so the sequence runs backwards
                  // without any gap.
                  r.DateSlots[2] = {19, 1, 1};
              }),
         RowShade::Error},
        {"activated before 2008",
         with(SampleRecord(1, 11, 2),
              [](auto& r) {
                  // The dates still ascend, 2005, 2007, 2012, so it is the early year and not the
                  // order that makes this an error.
                  r.InitDate = r.DateSlots[0] = {5, 1, 1};
                  r.DateSlots[1] = {7, 6, 1};
              }),
         RowShade::Error},
        {"activated on the day of initialisation",
         with(SampleRecord(1, 11, 1), [](auto& r) { r.DateSlots[1] = r.DateSlots[0]; }),
         RowShade::Error},
        {"more dates than elements", SampleRecord(1, 5, 5), RowShade::Beyond},
        {"sixteen: fifteen elements all corroded", SampleRecord(1, 16, 15), RowShade::FullWear},
        {"count above sixteen", SampleRecord(1, 200, 15), RowShade::FullWear},
        {"no elements (count 1)", SampleRecord(1, 1, 0), RowShade::Error},
        {"no elements (count 0)", SampleRecord(1, 0, 0), RowShade::Error},
        {"no initialisation date", with(SampleRecord(1, 11, 2), [](auto& r) { r.InitDate = {}; }),
         RowShade::PartialWear},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowShadeOf(c.record), c.shade) << c.name;
    }

    // Shades carry no colour themselves; the settings supply it, so a user's palette can change
    // without touching the classification.
    ProgramSettings s;
    EXPECT_EQ(RowBackground(s, RowShade::Empty), s.ColorBack);
    EXPECT_EQ(RowBackground(s, RowShade::Error), s.ColorErr);
    EXPECT_EQ(RowBackground(s, RowShade::NoWear), s.ColorNew);
    EXPECT_EQ(RowBackground(s, RowShade::PartialWear), s.ColorNorm);
    EXPECT_EQ(RowBackground(s, RowShade::FullWear), s.ColorAll);
    EXPECT_EQ(RowBackground(s, RowShade::Beyond), s.GridColor);
}

TEST(ColumnLayout, WidthsAndCentredTitles) {
    const std::array<int, GridColumnCount> titles{20, 90, 75, 60, 100, 50, 200};
    const auto w = ColumnWidths(titles, 1000);
    EXPECT_EQ(w[0], 50);
    EXPECT_EQ(w[1], 115);
    EXPECT_EQ(w[3], 80);
    EXPECT_EQ(w[5], 61);
    // The last column takes the remainder after a reserve of 22: 1000 - 531 - 22 = 447. A change
    // to any other width therefore moves this one.
    EXPECT_EQ(w[6], 1000 - (50 + 115 + 100 + 80 + 125 + 61) - 22);
    // ((115 - 90) / 2) / 4 - 1 = 2 spaces; a title wider than its column gets none.
    EXPECT_EQ(CenteredTitle(1, 115, 90, 4), QStringLiteral("  Идент. номер"));
    EXPECT_EQ(CenteredTitle(6, 100, 200, 4), QStringLiteral("Дополнительная информация"));
    // The argument counts columns from 0, the text from 1.
    EXPECT_EQ(ColumnHintStatus(2), QStringLiteral("Колонка 3 - Дата инициализации индикатора"));
}

TEST_F(MainTable, FindSelectsTheLineOrSaysNotFound) {
    session.database.IndicatorBase[4] = SampleRecord(300);
    session.database.IndicatorBase[6] = SampleRecord(12);
    RefreshTable(session.ForDatabase());

    op.type(QStringLiteral("300"));
    FindIndicator(session.ForDatabase());
    EXPECT_EQ(session.database.SelectedRow, 4);
    EXPECT_EQ(op.prompts.last(),
              QStringLiteral("Найти индикатор|Введите идентификационный номер индикатора:"));

    op.type(QStringLiteral("301"));
    FindIndicator(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Индикатор №301 не найден."));
    EXPECT_EQ(op.messages[0].type, DialogType::Information);

    for (const char* bad : {"12a", "-5", "1.5", "99999999999"}) {
        op.type(QString::fromUtf8(bad));
        FindIndicator(session.ForDatabase());
        EXPECT_EQ(op.messages.back().code, QStringLiteral("20")) << bad;
        EXPECT_EQ(op.messages.back().text, QStringLiteral("Ошибка цифрового символа."));
    }
    const size_t shown = op.messages.size();
    op.type(std::nullopt); // cancelled
    FindIndicator(session.ForDatabase());
    EXPECT_EQ(op.messages.size(), shown);
    EXPECT_EQ(session.database.SelectedRow, 4);
}

TEST_F(MainTable, PipeWallIsTypedAsADecimalNumber) {
    session.database.IndicatorBase[3] = SampleRecord(77);
    RefreshTable(session.ForDatabase());
    session.database.SelectedRow = 3;
    struct Case {
        std::optional<QString> typed;
        double wall;
        bool error;
    };
    const Case cases[] = {
        {QStringLiteral("12.5"), 12.5, false},
        {QStringLiteral("  8"), 8.0, false},
        {QStringLiteral("12,5"), 8.0, true},
        {QStringLiteral("abc"), 8.0, true},
        {QStringLiteral("1e999"), 8.0, true},
        {QStringLiteral(""), 8.0, false},
        {std::nullopt, 8.0, false}, // cancel returns the default text, stored again
        {QStringLiteral(".75"), 0.75, false},
    };
    for (const auto& c : cases) {
        const size_t before = op.messages.size();
        op.type(c.typed);
        SetPipeWall(session.ForDatabase());
        EXPECT_DOUBLE_EQ(session.database.IndicatorBase[3].PipeWall, c.wall);
        EXPECT_EQ(op.messages.size() > before, c.error);
    }
    EXPECT_EQ(op.prompts[0],
              QStringLiteral("Толщина стенки трубы|Введите толщину стенки трубы в мм для ИКП №77"));
    EXPECT_EQ(CellText(session.ForDatabase(), 1, 4), QStringLiteral(" 0.75"));
}

TEST_F(MainTable, DeleteEmptiesTheLineAfterYes) {
    session.database.IndicatorBase[2] = SampleRecord(15);
    session.database.IndicatorBase[2].SetInfoTextBytes("x");
    session.database.IndicatorBase[5] = SampleRecord(16);
    RefreshTable(session.ForDatabase());
    session.database.SelectedRow = 2;
    for (int answer : {DialogResult::No, DialogResult::Cancel, DialogResult::None}) {
        op.answer(answer);
        DeleteSelectedRecord(session.ForDatabase());
        EXPECT_EQ(session.database.IndicatorBase[2].IdNumber, 15u);
    }
    op.answer(DialogResult::Yes);
    DeleteSelectedRecord(session.ForDatabase());
    EXPECT_EQ(op.messages.back().text,
              QStringLiteral("Вы уверены, что хотите удалить запись ID=15 ?"));
    EXPECT_EQ(op.messages.back().buttons, DialogButtons::YesNoCancel);
    EXPECT_EQ(session.database.IndicatorBase[2].IdNumber, 0u);
    EXPECT_EQ(session.database.IndicatorBase[2].MadeDate.Year, 0);
    EXPECT_EQ(session.database.IndicatorBase[2].InfoLength, 0);
    EXPECT_EQ(session.database.RowMap[1], 5);
    EXPECT_EQ(session.database.RowMap[2], 0);
    EXPECT_FALSE(dir.exists(databaseName()));
}

TEST_F(MainTable, ClearWindowEmptiesEveryLine) {
    session.database.IndicatorBase[1] = SampleRecord(1);
    session.database.IndicatorBase[5000] = SampleRecord(2);
    session.database.DatabaseLoaded = true;
    RefreshTable(session.ForDatabase());
    ClearTableWindow(session.ForDatabase());
    EXPECT_FALSE(session.database.DatabaseLoaded);
    EXPECT_EQ(session.database.RowMap[1], 0);
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 1);
    EXPECT_EQ(session.database.IndicatorBase[5000].MadeDate.Year, 0);
}

TEST_F(MainTable, SelectionStatusesAndMenus) {
    session.database.IndicatorBase[7] = SampleRecord(31);
    session.database.IndicatorBase[7].SetInfoTextBytes("кран");
    session.database.IndicatorBase[8] = SampleRecord(32);
    session.database.IndicatorBase[8].InitDate = {};
    RefreshTable(session.ForDatabase());
    SelectGridRow(session.ForDatabase(), 1);
    EXPECT_EQ(session.database.SelectedRow, 7);
    EXPECT_EQ(SelectionStatus(session.ForDatabase(), 1), QStringLiteral("1  31  кран"));
    EXPECT_EQ(ClickStatus(session.ForDatabase()), QStringLiteral("31  кран"));
    EXPECT_TRUE(OpensRecordMenu(session.ForDatabase(), 1));
    EXPECT_FALSE(OpensRecordMenu(session.ForDatabase(), 2)); // no initialisation date
    EXPECT_FALSE(OpensRecordMenu(session.ForDatabase(), 3)); // no record
    EXPECT_TRUE(CanEditSelectedText(session.ForDatabase()));
    SelectGridRow(session.ForDatabase(), 3);
    EXPECT_EQ(session.database.SelectedRow, 0);
    EXPECT_FALSE(CanEditSelectedText(session.ForDatabase()));
    EXPECT_EQ(GridRowOfTableRow(session.ForDatabase(), 8), 2);
}

TEST(Utf8Prefix, NeverCutsACharacter) {
    const QByteArray ascii(110, 'a');
    EXPECT_EQ(Utf8Prefix(ascii, 103).size(), 103);
    const QByteArray cyrillic = QStringLiteral("ж").repeated(52).toUtf8(); // 104 bytes
    // 103 bytes would end inside the 52nd two-byte letter, so the cut falls back to 51 letters,
    // 102 bytes.
    EXPECT_EQ(Utf8Prefix(cyrillic, 103).size(), 102);
    // This input already ends with half a letter. The boundary is looked for only when the text
    // exceeds the limit, so it comes back unchanged.
    EXPECT_EQ(Utf8Prefix(cyrillic.left(103), 103).size(), 103); // taken whole when it fits
    // 101 + 3 = 104 bytes: the limit would keep two bytes of the euro sign, so all three are
    // dropped.
    const QByteArray mixed = QByteArray(101, 'a') + QStringLiteral("€").toUtf8(); // 3 bytes
    EXPECT_EQ(Utf8Prefix(mixed, 103), QByteArray(101, 'a'));
}

TEST_F(MainTable, StoredTextIsCutAtACharacterBoundary) {
    session.database.IndicatorBase[1] = SampleRecord(1);
    StoreInfoText(session.ForDatabase(), 1, QStringLiteral("ж").repeated(52));
    EXPECT_EQ(session.database.IndicatorBase[1].InfoLength, 102);
    EXPECT_EQ(session.database.IndicatorBase[1].InfoText(), QStringLiteral("ж").repeated(51));
    StoreInfoText(session.ForDatabase(), 1, QString(103, QLatin1Char('b')));
    EXPECT_EQ(session.database.IndicatorBase[1].InfoLength, 103);
}

} // namespace
} // namespace analyzer
