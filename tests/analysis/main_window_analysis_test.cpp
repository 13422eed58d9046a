#include "analysis/graph_window.h"
#include "analysis/indicator_graph.h"
#include "analysis/lum_chart_paint_box.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

class MainWindowAnalysis : public ::testing::Test {
protected:
    MainWindowAnalysis() {
        clock.date = QDate(2013, 6, 15);
        window =
            std::make_unique<TMain>(clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), ""));
        window->SetUnattended(true);
        // Two indicators: 300 with a wall thickness in table row 7, 12 without in row 2.
        Session& s = window->session();
        const QDate init(2012, 1, 10);
        for (auto [row, id, wall] : {std::tuple{7, 300u, 5.0}, std::tuple{2, 12u, 0.0}}) {
            IndicatorRecord& r = s.database.IndicatorBase[row];
            r.IdNumber = id;
            r.MadeDate = SlotOf(init.addDays(-10));
            r.ElementCount = 10;
            r.ElementThickness = 100;
            r.InitDate = SlotOf(init);
            r.DateSlots[0] = r.InitDate;
            r.DateSlots[1] = SlotOf(init.addDays(100));
            r.DateSlots[2] = SlotOf(init.addDays(200));
            r.PipeWall = wall;
        }
        RefreshTable(s.ForDatabase());
    }
    void selectGridRow(int gridRow) { SelectGridRow(window->session().ForDatabase(), gridRow); }
    TGraphForm& graph() { return *window->findChild<TGraphForm*>(); }

    test::TempProgramDir dir;
    test::TestClock clock;
    // Declared last so that it is destroyed first, while the clock and the folder it was built
    // with still exist.
    std::unique_ptr<TMain> window;
};

// One trigger switches the option on and the next switches it off. The menu mark, the setting and
// the status text change together, and the settings text carries the new value.
TEST_F(MainWindowAnalysis, VirtualSpeedOptionFollowsTheMenuAndIsSaved) {
    EXPECT_FALSE(graph().isVisible());
    ASSERT_TRUE(window->Item("MenuItem60")->isEnabled());
    EXPECT_FALSE(window->Item("MenuItem60")->isChecked());

    window->Item("MenuItem60")->trigger();
    EXPECT_TRUE(window->Item("MenuItem60")->isChecked());
    EXPECT_TRUE(window->session().settings.FlagVirtualSpeed);
    EXPECT_EQ(window->PanelPB4->Caption(), "Расчет виртуальной скорости разрешен");
    EXPECT_TRUE(window->session().settings.SettingsText().contains("FlagVirtualSpeed=TRUE"));

    window->Item("MenuItem60")->trigger();
    EXPECT_FALSE(window->session().settings.FlagVirtualSpeed);
    EXPECT_EQ(window->PanelPB4->Caption(), "Расчет виртуальной скорости запрещен");
}

// MenuItem75 switches the virtual speed on and MenuItem7 switches it off, and both open the graph.
// Elements 1 and 2 have dates, so element 3 becomes the virtual one; without the option the value
// is -1.
TEST_F(MainWindowAnalysis, PopupItemsSetTheOptionAndShowTheSelectedGraph) {
    selectGridRow(2); // grid rows in number order: 12, then 300
    ASSERT_EQ(window->session().database.SelectedRow, 7);
    // A marker text: if either item wrote to the status panel, the last check would no longer find
    // it.
    window->SetStatus(QStringLiteral("до"));

    window->Item("MenuItem75")->trigger();
    EXPECT_TRUE(window->Item("MenuItem60")->isChecked());
    EXPECT_TRUE(window->session().settings.FlagVirtualSpeed);
    ASSERT_TRUE(graph().isVisible());
    EXPECT_EQ(graph().Data().idNumberText, "300");
    EXPECT_EQ(graph().Data().VirtualElement, 3);

    window->Item("MenuItem7")->trigger();
    EXPECT_FALSE(window->Item("MenuItem60")->isChecked());
    EXPECT_FALSE(window->session().settings.FlagVirtualSpeed);
    EXPECT_EQ(graph().Data().VirtualElement, -1);
    EXPECT_EQ(window->PanelPB4->Caption(), "до"); // these items leave the status alone
}

// The same with the mouse: the option in "Опции", the two graph items of the line's menu.
TEST_F(MainWindowAnalysis, OptionAndGraphItemsChosenWithTheMouse) {
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    QMenu* options = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Опции"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(test::ClickMenuItem(*options, *window->Item("MenuItem60")));
    EXPECT_TRUE(window->session().settings.FlagVirtualSpeed);
    EXPECT_TRUE(window->Item("MenuItem60")->isChecked());

    MainTableView& table = *window->StringGrid1;
    const QPoint line300 = table.visualRect(table.model()->index(1, 1)).center();
    ASSERT_TRUE(test::ClickOn(*table.viewport(), line300, Qt::RightButton));
    ASSERT_TRUE(window->PopupMenu1->isVisible());
    ASSERT_TRUE(test::ClickMenuItem(*window->PopupMenu1, *window->Item("MenuItem7")));
    ASSERT_TRUE(graph().isVisible());
    EXPECT_EQ(graph().Data().idNumberText, "300");
    EXPECT_EQ(graph().Data().VirtualElement, -1);
    EXPECT_FALSE(window->session().settings.FlagVirtualSpeed);

    ASSERT_TRUE(test::ShowActive(*window));
    ASSERT_TRUE(test::ClickOn(*table.viewport(), line300, Qt::RightButton));
    ASSERT_TRUE(test::ClickMenuItem(*window->PopupMenu1, *window->Item("MenuItem75")));
    EXPECT_EQ(graph().Data().VirtualElement, 3);
    EXPECT_TRUE(window->Item("MenuItem60")->isChecked());
}

TEST_F(MainWindowAnalysis, EnterAndDoubleClickShowTheGraphOfTheLine) {
    selectGridRow(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->StringGrid1, &enter);
    ASSERT_TRUE(graph().isVisible());
    EXPECT_EQ(graph().Data().idNumberText, "12");

    graph().close();
    window->show(); // the table lays its lines out only when shown
    QApplication::processEvents();
    // Grid row 2 (model row 1): indicator 300.
    const QRect line = window->StringGrid1->visualRect(window->StringGrid1->model()->index(1, 1));
    ASSERT_TRUE(test::DoubleClickOn(*window->StringGrid1->viewport(), line.center()));
    ASSERT_TRUE(graph().isVisible());
    EXPECT_EQ(graph().Data().idNumberText, "300");
}

// Enter goes to the table from the start and after a load, so it opens the selected line's graph
// instead of pressing "Выход".
TEST_F(MainWindowAnalysis, TheTableHasTheKeyboardAtStartAndAfterALoad) {
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(window->StringGrid1));
    // Taking the keyboard selects nothing and says nothing.
    EXPECT_EQ(window->PanelPB4->Caption(), QStringLiteral(" "));
    EXPECT_EQ(window->session().database.SelectedRow, 0);
    selectGridRow(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(graph().isVisible());
    EXPECT_EQ(graph().Data().idNumberText, "300");
    graph().close();

    window->Item("MenuItem2")->trigger(); // a file to load
    // Moves the keyboard away from the table first; otherwise the last check would pass even if
    // loading left the focus alone.
    window->LumColorPanel1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(window->LumColorPanel1));
    window->Item("MenuItem3")->trigger();
    ASSERT_TRUE(window->session().database.DatabaseLoaded);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(window->StringGrid1));
}

// The fallback is stored: the session's GraphKind itself becomes Speed, so later graphs are speed
// graphs until the kind is set again.
TEST_F(MainWindowAnalysis, PipeGraphFallsBackToSpeedWithoutWallThickness) {
    window->session().analysis.GraphKind = GraphKind::Pipe;
    selectGridRow(2); // 300 has a wall thickness
    window->Item("MenuItem7")->trigger();
    EXPECT_EQ(window->session().analysis.GraphKind, GraphKind::Pipe);
    EXPECT_TRUE(graph().LumChartPaintBox1->MTitle.Title.startsWith("График изменения"));

    selectGridRow(1); // 12 has none
    window->Item("MenuItem7")->trigger();
    EXPECT_EQ(window->session().analysis.GraphKind, GraphKind::Speed);
    EXPECT_TRUE(graph().isVisible());
    // The graph window was already open for indicator 300, so the new title is what proves that it
    // was drawn again.
    EXPECT_TRUE(graph().LumChartPaintBox1->MTitle.Title.startsWith("График скорости"));
}

// Only two lines hold indicators, so grid row 5 is empty and the selection becomes 0, the value
// for no record.
TEST_F(MainWindowAnalysis, EmptyLineShowsNothing) {
    selectGridRow(5);
    ASSERT_EQ(window->session().database.SelectedRow, 0);
    window->Item("MenuItem7")->trigger();
    EXPECT_FALSE(graph().isVisible());
}

} // namespace
} // namespace analyzer
