#include "database/main_table.h"
#include "memory/dump_window.h"
#include "memory/memory_map_window.h"
#include "memory/read_record_window.h"
#include "memory_fixture.h"
#include "shell/main_window.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include "database/main_table_view.h"
#include <QAction>
#include <QListWidget>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::AnalyzerFixture;
using test::CloseWhenShown;
using test::IndicatorPage;
using test::Request;

// The memory items as a person meets them: chosen in the main window's menus, with the
// simulator as the analyzer.
class MainWindowMemory : public ::testing::Test, public AnalyzerFixture {
protected:
    MainWindowMemory() {
        window = std::make_unique<TMain>(
            clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
        window->SetUnattended(true);
        window->session().link.SetPortRoots(Roots());
    }
    // An initialised indicator in table row 3, the only line of the table.
    void PutIndicatorInTheTable(uint32_t number) {
        Session& s = window->session();
        s.database.IndicatorBase[3].IdNumber = number;
        s.database.IndicatorBase[3].InitDate = {20, 6, 1};
        RefreshTable(s.ForDatabase());
    }
    template <typename Window>
    Window& Find() {
        auto* found = window->findChild<Window*>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    std::unique_ptr<TMain> window;
};

TEST_F(MainWindowMemory, TheItemsOpenTheirWindows) {
    StorePages({{5, IndicatorPage(555, 4, 1)}});
    for (const char* name : {"MenuItem89", "MenuItem32", "MenuItem33", "MenuItem56"}) {
        EXPECT_TRUE(window->Item(QLatin1String(name))->isEnabled()) << name;
    }
    EXPECT_EQ(window->Item("MenuItem89")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(window->Item("MenuItem32")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));

    auto& dump = Find<TDumpInfo>();
    CloseWhenShown dumpShown(dump);
    window->Item("MenuItem89")->trigger();
    EXPECT_EQ(dumpShown.shown, 1);
    EXPECT_EQ(Sent({5}), (std::vector<Request>{{5, 0, 0, 0}}));
    EXPECT_EQ(window->PanelPB4->Caption(), QStringLiteral("Завершено"));

    auto& map = Find<TFmap>();
    CloseWhenShown mapShown(map, [&] { map.LumColorPanel2Click(); });
    window->Item("MenuItem32")->trigger();
    EXPECT_EQ(mapShown.shown, 1);
    // Only one page was stored, so the list has to hold indicator 555 and nothing else.
    ASSERT_EQ(map.ListBox1->count(), 1);
    EXPECT_EQ(map.ListBox1->item(0)->text(), QStringLiteral("555"));

    auto& readRec = Find<TReadRec>();
    CloseWhenShown readRecShown(readRec);
    window->Item("MenuItem33")->trigger();
    EXPECT_EQ(readRecShown.shown, 1);
}

TEST_F(MainWindowMemory, TheTableItemReadsTheSelectedIndicatorsPage) {
    StorePages({{9, IndicatorPage(909, 4, 2)}});
    Session& s = window->session();
    PutIndicatorInTheTable(909);
    SelectGridRow(s.ForDatabase(), 1);
    ASSERT_EQ(s.database.SelectedRow, 3);

    auto& readRec = Find<TReadRec>();
    QString shown;
    CloseWhenShown readRecShown(readRec, [&] { shown = readRec.LumColorPanel20->Text(); });
    window->Item("MenuItem56")->trigger();
    EXPECT_EQ(readRecShown.shown, 1);
    EXPECT_EQ(shown, QStringLiteral("Номер: 909"));
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 9, 0}}));
    EXPECT_EQ(Count(29), 10);
}

// The same as a person reaches them: the shortcuts Ctrl+D and Ctrl+M, the menu "Анализатор"
// opened with the mouse and its item chosen with the keyboard, and the table's pop-up menu.
TEST_F(MainWindowMemory, ShortcutsMenusAndThePopupOpenTheWindows) {
    StorePages({{5, IndicatorPage(555, 4, 1)}});
    PutIndicatorInTheTable(555);
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));

    auto& dump = Find<TDumpInfo>();
    CloseWhenShown dumpShown(dump);
    test::PressKey(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dumpShown.shown, 1);
    EXPECT_EQ(Sent({5}), (std::vector<Request>{{5, 0, 0, 0}}));

    auto& map = Find<TFmap>();
    CloseWhenShown mapShown(map, [&] { EXPECT_TRUE(test::Click(map, "LumColorPanel2")); });
    ASSERT_TRUE(test::ShowActive(*window)); // back from the modal window
    test::PressKey(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(mapShown.shown, 1);
    ASSERT_EQ(map.ListBox1->count(), 1);

    auto& readRec = Find<TReadRec>();
    QString shown;
    CloseWhenShown readRecShown(readRec, [&] { shown = readRec.LumColorPanel20->Text(); });
    ASSERT_TRUE(test::ShowActive(*window)); // back from the modal window
    QMenu* analyzer = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Анализатор"));
    ASSERT_NE(analyzer, nullptr);
    ASSERT_TRUE(test::ChooseByKeyboard(*analyzer, *window->Item("MenuItem33")));
    EXPECT_EQ(readRecShown.shown, 1);

    // A right click on the indicator's line, then "Считать индивидуальные данные".
    ASSERT_TRUE(test::ShowActive(*window)); // back from the modal window
    MainTableView& table = *window->StringGrid1;
    const QRect line = table.visualRect(table.model()->index(0, 1));
    ASSERT_TRUE(test::ClickOn(*table.viewport(), line.center(), Qt::RightButton));
    ASSERT_TRUE(window->PopupMenu1->isVisible());
    ASSERT_TRUE(test::ClickMenuItem(*window->PopupMenu1, *window->Item("MenuItem56")));
    EXPECT_EQ(readRecShown.shown, 2);
    EXPECT_EQ(shown, QStringLiteral("Номер: 555"));
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 5, 0}}));
}

} // namespace
} // namespace analyzer
