#include "memory/memory_state.h"
#include "memory_fixture.h"
#include "support/ui_events.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace analyzer {
namespace {

using test::IndicatorPage;
using test::MemoryFixture;
using test::Request;

class MemoryMapTest : public MemoryFixture {
protected:
    // The colour in the middle of a page's cell of the map picture.
    QColor CellColor(int page) const {
        // MapCellRect gives picture coordinates, while Click takes window coordinates: the grid
        // starts at (30, 20) in the one and at (60, 70) in the other.
        return map.Picture().pixelColor(MapCellRect(page).center());
    }
    QStringList ListNumbers() const {
        QStringList numbers;
        for (int i = 0; i < map.ListBox1->count(); ++i) {
            numbers.append(map.ListBox1->item(i)->text());
        }
        return numbers;
    }
    // An old analyzer, or the option "Старый протокол обмена", sends its whole memory.
    void ExpectTheWholeMemoryRead(bool option) {
        // The first and the last page are used, so a shifted or shortened read shows in the list
        // or in the colours.
        StorePages({{0, IndicatorPage(1, 4, 2)}, {499, IndicatorPage(500)}});
        // The two cases are kept apart: either the firmware is old or the option is set, never
        // both.
        device.SetOldFirmware(!option);
        session.settings.FlagOldConnect = option;
        map.LumColorPanel2Click();
        EXPECT_EQ(Sent({5, 64, 67, 68}), (std::vector<Request>{{5, 0, 0, 0}}));
        // Without the option the window first tries command 60 and turns to command 5 when the old
        // firmware does not serve it. With the option it goes straight to command 5.
        EXPECT_EQ(Count(60), option ? 0 : 1);
        EXPECT_EQ(ListNumbers(), (QStringList{QStringLiteral("1"), QStringLiteral("500")}));
        EXPECT_EQ(CellColor(0), QColor(255, 0, 0));
        EXPECT_EQ(CellColor(499), QColor(0, 0, 255));
        EXPECT_EQ(op.progressMax, 32767u);
    }
    // The handler opens the popup menu; it is hidden again so that it does not stay open into the
    // next step. The texts of its items remain readable.
    void Click(QPoint at) {
        map.FormMouseDown(at);
        map.PopupMenu1->hide();
    }
};

TEST_F(MemoryMapTest, PagesPlacedFromTwoPackedRecordsByTheirFlags) {
    StorePages({{3, IndicatorPage(303, 4, 1)}, {7, IndicatorPage(707, 4, 0)}});
    map.LumColorPanel2Click();
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(Sent({5, 60, 64, 67, 68}),
              (std::vector<Request>{
                  {60, 0, 0, 0}, {64, 0, 0, 0}, {68, 0, 0, 0}, {64, 0, 0, 0}, {67, 0, 0, 0}}));
    EXPECT_EQ(ListNumbers(), (QStringList{QStringLiteral("303"), QStringLiteral("707")}));
    EXPECT_EQ(CellColor(3), QColor(255, 0, 0)); // its first element activated
    EXPECT_EQ(CellColor(7), QColor(0, 0, 255)); // none activated
    EXPECT_EQ(CellColor(0), QColor(128, 128, 128));
    EXPECT_EQ(CellColor(499), QColor(128, 128, 128));
    EXPECT_EQ(LastStatus(), QStringLiteral("Количество активных записей: 2 [Байт: 128]"));
    EXPECT_EQ(op.progressMax, 128u);
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(session.link.Progress(), ProgressMode::Off);
    // The grid line between cells stays black.
    EXPECT_EQ(map.Picture().pixelColor(30 + 20 * 4, 30), QColor(Qt::black));
    EXPECT_TRUE(op.messages.empty());
}

// Notes, at every paint of the map window, what it paints and how many cells are filled by then.
class PaintWatch final : public QObject {
public:
    struct Paint {
        QRect rect;
        int filled; // cells no longer aqua
    };
    explicit PaintWatch(TFmap& map) : map_(map) { map_.installEventFilter(this); }
    ~PaintWatch() override { map_.removeEventFilter(this); }
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &map_ && event->type() == QEvent::Paint) {
            int filled = 0;
            for (int page = 0; page < RecordPageCount; ++page) {
                filled +=
                    map_.Picture().pixelColor(MapCellRect(page).center()) != QColor(0, 255, 255);
            }
            paints.push_back({static_cast<QPaintEvent*>(event)->rect(), filled});
        }
        return false;
    }

private:
    TFmap& map_;
};

// The map fills up square by square: every cell reaches the screen as soon as it is filled,
// before the next one is, rather than all 500 at the end.
TEST_F(MemoryMapTest, TheMapReachesTheScreenSquareBySquare) {
    StorePages({{3, IndicatorPage(303, 4, 1)}, {250, IndicatorPage(707, 4, 0)}});
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    PaintWatch watch(map);
    QTest::mouseClick(map.LumColorPanel2, Qt::LeftButton, {}, map.LumColorPanel2->rect().center());
    ASSERT_EQ(ListNumbers(), (QStringList{QStringLiteral("303"), QStringLiteral("707")}));

    std::vector<bool> shownAsFilled(RecordPageCount, false);
    for (const PaintWatch::Paint& paint : watch.paints) {
        for (int page = 0; page < RecordPageCount; ++page) {
            const QRect cell = MapCellRect(page).translated(MapGeometry::PictureAt);
            // Painted when it was the last cell filled: pages fill in order, row by row.
            if (paint.filled == page + 1 && paint.rect.contains(cell)) {
                shownAsFilled[page] = true;
            }
        }
    }
    for (int page = 0; page < RecordPageCount; ++page) {
        EXPECT_TRUE(shownAsFilled[page]) << "page " << page;
        if (!shownAsFilled[page]) {
            break;
        }
    }
    map.hide();
}

TEST_F(MemoryMapTest, OldFirmwareReadsTheWholeMemory) {
    ExpectTheWholeMemoryRead(false);
}

TEST_F(MemoryMapTest, TheOldProtocolOptionReadsTheWholeMemory) {
    ExpectTheWholeMemoryRead(true);
}

TEST_F(MemoryMapTest, LoadingTwiceRefillsTheList) {
    StorePages({{10, IndicatorPage(10)}, {20, IndicatorPage(20)}});
    map.LumColorPanel2Click();
    map.LumColorPanel2Click();
    EXPECT_EQ(ListNumbers(), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(session.memory.Map.ListPages, (std::vector<int>{10, 20}));
}

TEST_F(MemoryMapTest, AFailedLoadLeavesAquaCellsAndAnEmptyList) {
    StorePages({{10, IndicatorPage(10)}});
    // A good load comes first, so that there is an old list and old colours for the failed one to
    // replace.
    map.LumColorPanel2Click();
    device.SetStallAfter(10); // the packed records stop after 10 bytes
    map.LumColorPanel2Click();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(map.ListBox1->count(), 0);
    // The cells take the loading colour before the data arrives. A load that breaks off does not
    // bring the old colours back, so stale pages are not shown as current.
    EXPECT_EQ(CellColor(10), QColor(0, 255, 255));
    EXPECT_EQ(CellColor(0), QColor(0, 255, 255));
    Click({61 + 200, 71}); // page 10 names no indicator now
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("0"));
}

TEST_F(MemoryMapTest, ACountAboveTheFiveHundredPagesIsRefused) {
    StorePages({{10, IndicatorPage(10)}});
    auto memory = device.Memory();
    memory[MemoryAddress::ActiveRecordCount] = 600 >> 8;
    memory[MemoryAddress::ActiveRecordCount + 1] = 600 & 0xFF;
    device.SetMemory(memory);
    map.LumColorPanel2Click();
    // The packed records of 600 pages would not fit the memory: they are never asked for.
    EXPECT_EQ(Count(67), 0);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Анализатор сообщил о 600 активных записях, а в "
                                                  "его памяти их не больше 500.$Карта памяти не "
                                                  "загружена."));
    EXPECT_EQ(map.ListBox1->count(), 0);
    EXPECT_EQ(CellColor(10), QColor(0, 255, 255));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(MemoryMapTest, ClicksOnTheGridNameTheIndicator) {
    StorePages({{0, IndicatorPage(1234)}, {499, IndicatorPage(4321)}});
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("?"));
    Click({61, 71}); // before loading every page is free
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("0"));
    map.LumColorPanel2Click();

    // The point (61, 71) is the first pixel inside page 0's cell, and (559, 469) the last inside
    // page 499's.
    Click({61, 71});
    EXPECT_EQ(session.memory.Map.SelectedPage, 0);
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("1234"));
    Click({559, 469});
    EXPECT_EQ(session.memory.Map.SelectedPage, 499);
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("4321"));
    Click({560, 100}); // outside the grid: nothing
    EXPECT_EQ(session.memory.Map.SelectedPage, 499);
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("4321"));
    EXPECT_EQ(map.MenuItem2->text(), QStringLiteral("Развернуть"));
}

TEST_F(MemoryMapTest, OpeningRecordsFromTheGridAndTheList) {
    StorePages({{7, IndicatorPage(707, 4, 1)}, {8, IndicatorPage(808)}});
    map.LumColorPanel2Click();
    device.ClearLog();
    QString shown;
    // The handlers open the window with exec(), which would block the test. The closer ends it and
    // copies the panel's text while the window is showing.
    test::CloseWhenShown closer(readRec, [&] { shown = readRec.LumColorPanel20->Text(); });

    // A free cell: "Развернуть" fills the number and opens nothing.
    Click({61 + 20 * 3, 71});
    map.MenuItem2Click();
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(closer.shown, 0);
    EXPECT_TRUE(device.RequestLog().empty());

    Click({61 + 20 * 7, 71});
    map.MenuItem2Click();
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(shown, QStringLiteral("Номер: 707"));
    EXPECT_EQ(Sent({34, 15}), (std::vector<Request>{{34, 0, 0, 0}, {15, 0, 7, 0}}));

    // The row counts list entries, not pages: row 1 is the second used page, page 8.
    map.ListBox1->setCurrentRow(1);
    map.ListBox1Click();
    EXPECT_EQ(closer.shown, 2);
    EXPECT_EQ(shown, QStringLiteral("Номер: 808"));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("8"));

    map.ListBox1->setCurrentRow(-1); // no entry selected: nothing
    map.ListBox1Click();
    EXPECT_EQ(closer.shown, 2);
}

TEST_F(MemoryMapTest, TheLastMapStaysBetweenOpenings) {
    StorePages({{42, IndicatorPage(42)}});
    map.LumColorPanel2Click();
    // Each opening is closed as soon as it shows; the count proves that both calls really opened
    // the window.
    test::CloseWhenShown closer(map);
    actions.MenuItem32Click();
    actions.MenuItem32Click();
    EXPECT_EQ(closer.shown, 2);
    EXPECT_EQ(ListNumbers(), QStringList{QStringLiteral("42")});
    EXPECT_EQ(CellColor(42), QColor(0, 0, 255));
    EXPECT_EQ(Count(60), 1); // opening reads nothing
}

// The map as a person uses it: "Загрузить", a click on a square and "Развернуть" in its menu, a
// click on a number of the list, "Справка" and "Закрыть".
TEST_F(MemoryMapTest, APersonLoadsTheMapAndOpensRecordsWithTheMouse) {
    using test::Click;
    StorePages({{7, IndicatorPage(707, 4, 1)}, {8, IndicatorPage(808)}});
    ASSERT_TRUE(test::ShowActive(map));
    ASSERT_TRUE(Click(map, "LumColorPanel2")); // "Загрузить"
    EXPECT_EQ(ListNumbers(), (QStringList{QStringLiteral("707"), QStringLiteral("808")}));
    EXPECT_EQ(CellColor(7), QColor(255, 0, 0));
    device.ClearLog();

    QString shown;
    test::CloseWhenShown closer(readRec, [&] { shown = readRec.LumColorPanel20->Text(); });
    // The square of page 7: window point (60 + 7 * 20 + 10, 70 + 10).
    ASSERT_TRUE(test::ClickOn(map, QPoint(210, 80)));
    ASSERT_TRUE(map.PopupMenu1->isVisible());
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("707"));
    ASSERT_TRUE(test::ClickMenuItem(*map.PopupMenu1, *map.MenuItem2)); // "Развернуть"
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(shown, QStringLiteral("Номер: 707"));
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 7, 0}}));

    // The second number of the list.
    QListWidget& list = *map.ListBox1;
    ASSERT_TRUE(test::ClickOn(*list.viewport(), list.visualItemRect(list.item(1)).center()));
    EXPECT_EQ(closer.shown, 2);
    EXPECT_EQ(shown, QStringLiteral("Номер: 808"));

    ASSERT_TRUE(Click(map, "LumColorPanel1")); // "Справка"
    EXPECT_EQ(op.helpTopics, std::vector<int>{8});
    ASSERT_TRUE(Click(map, "LumColorPanel3")); // "Закрыть"
    EXPECT_FALSE(map.isVisible());
}

// The same with the keyboard alone: Tab to "Загрузить" and Enter; Tab to the grid, the arrows to
// a square (framed in yellow) and Enter for its menu; Enter on a number of the list; Esc closes.
TEST_F(MemoryMapTest, APersonLoadsTheMapAndOpensRecordsWithTheKeyboard) {
    StorePages({{7, IndicatorPage(707, 4, 1)}, {8, IndicatorPage(808)}});
    ASSERT_TRUE(test::ShowActive(map));
    const auto tabTo = [](QWidget* control) {
        for (int step = 0; step < 10 && QApplication::focusWidget() != control; ++step) {
            test::PressKey(Qt::Key_Tab);
        }
        return QApplication::focusWidget() == control;
    };
    ASSERT_TRUE(tabTo(map.LumColorPanel2));
    test::PressKey(Qt::Key_Return); // "Загрузить"
    EXPECT_EQ(ListNumbers(), (QStringList{QStringLiteral("707"), QStringLiteral("808")}));
    device.ClearLog();

    ASSERT_TRUE(tabTo(map.GridKeys)) << "Tab never reaches the grid";
    const auto framed = [this](int page) {
        const QImage shown = map.grab().toImage();
        const QRect cell = MapCellRect(page).translated(MapGeometry::PictureAt);
        return shown.pixelColor(cell.left() - 1, cell.center().y()) == QColor(255, 255, 0) &&
               shown.pixelColor(cell.center()) == CellColor(page); // the square stays whole
    };
    EXPECT_EQ(map.KeyboardPage(), 0);
    EXPECT_TRUE(framed(0));
    for (int step = 0; step < 7; ++step) {
        test::PressKey(Qt::Key_Right);
    }
    EXPECT_EQ(map.KeyboardPage(), 7);
    EXPECT_TRUE(framed(7));
    EXPECT_FALSE(framed(0));

    QString shown;
    test::CloseWhenShown closer(readRec, [&] { shown = readRec.LumColorPanel20->Text(); });
    test::PressKey(Qt::Key_Return);
    ASSERT_TRUE(map.PopupMenu1->isVisible());
    EXPECT_EQ(map.MenuItem1->text(), QStringLiteral("707"));
    ASSERT_TRUE(test::ChooseByKeyboard(*map.PopupMenu1, *map.MenuItem2)); // "Развернуть"
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(shown, QStringLiteral("Номер: 707"));
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 7, 0}}));

    // The grid's edges hold the square; Home and End go to the row's ends, Ctrl to the pages'.
    ASSERT_TRUE(test::ShowActive(map));
    ASSERT_TRUE(tabTo(map.GridKeys));
    test::PressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(map.KeyboardPage(), 499);
    test::PressKey(Qt::Key_Down);
    test::PressKey(Qt::Key_Right);
    EXPECT_EQ(map.KeyboardPage(), 499);
    test::PressKey(Qt::Key_Home);
    test::PressKey(Qt::Key_Up);
    test::PressKey(Qt::Key_Left);
    EXPECT_EQ(map.KeyboardPage(), 450);
    // A click on a square brings the keyboard's square along.
    ASSERT_TRUE(test::ClickOn(map, QPoint(60 + 3 * 20 + 10, 70 + 10)));
    map.PopupMenu1->hide();
    EXPECT_EQ(map.KeyboardPage(), 3);

    ASSERT_TRUE(test::ShowActive(map));
    ASSERT_TRUE(tabTo(map.ListBox1));
    test::PressKey(Qt::Key_Down);
    test::PressKey(Qt::Key_Down);
    EXPECT_EQ(closer.shown, 1); // walking the list opens nothing
    test::PressKey(Qt::Key_Return);
    EXPECT_EQ(closer.shown, 2);
    EXPECT_EQ(shown, QStringLiteral("Номер: 808"));

    ASSERT_TRUE(test::ShowActive(map));
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(map.isVisible());
}

TEST(MemoryMapKeys, TheSquareStopsAtTheGridsEdges) {
    struct Case {
        int from;
        int key;
        bool control;
        int to;
    };
    const Case cases[] = {
        {0, Qt::Key_Left, false, 0},     {0, Qt::Key_Up, false, 0},
        {24, Qt::Key_Right, false, 24},  {24, Qt::Key_Down, false, 49},
        {475, Qt::Key_Down, false, 475}, {30, Qt::Key_Home, false, 25},
        {30, Qt::Key_End, false, 49},    {30, Qt::Key_End, true, 499},
        {30, Qt::Key_Home, true, 0},     {30, Qt::Key_A, false, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapPageAfterKey(c.from, c.key, c.control), c.to) << c.from << " " << c.key;
    }
}

TEST_F(MemoryMapTest, TheWindowAndItsHelp) {
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Карта памяти"));
    EXPECT_EQ(map.size(), QSize(713, 547));
    EXPECT_EQ(map.ListBox1->geometry(), QRect(592, 70, 100, 402));
    EXPECT_EQ(map.LumColorPanel2->Text(), QStringLiteral("Загрузить"));
    // Before the first load the picture holds only the grid on the window's colour.
    const QColor background = map.palette().color(QPalette::Window);
    // 25 columns of 20 pixels from x = 30 end at 530, and 20 rows from y = 20 end at 420. The
    // picture is one pixel larger each way, so the closing lines still fit.
    EXPECT_EQ(map.Picture().size(), QSize(531, 421));
    EXPECT_EQ(map.Picture().pixelColor(MapCellRect(0).center()), background);
    EXPECT_EQ(map.Picture().pixelColor(30, 20), QColor(Qt::black));
    EXPECT_EQ(map.Picture().pixelColor(530, 420), QColor(Qt::black));
    map.LumColorPanel1Click();
    EXPECT_EQ(op.helpTopics, std::vector<int>{8});
}

} // namespace
} // namespace analyzer
