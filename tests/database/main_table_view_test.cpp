#include "database/main_table_view.h"

#include "database_fixture.h"
#include "widgets/gradient.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

class MainTableWidget : public ::testing::Test, public DatabaseFixture {
protected:
    void SetUp() override {
        view = std::make_unique<MainTableView>(session.ForDatabase());
        view->resize(1000, 400);
        view->show();
    }
    // Colour in the middle of a column of a grid line on screen.
    QColor colorAt(int gridRow, int column) {
        const QModelIndex index = view->model()->index(gridRow - 1, column);
        const QRect cell = view->visualRect(index);
        const QImage image = view->viewport()->grab().toImage();
        return image.pixelColor(cell.right() - 2, cell.center().y());
    }
    QPoint cellCentre(int gridRow, int column) {
        return view->visualRect(view->model()->index(gridRow - 1, column)).center();
    }
    std::unique_ptr<MainTableView> view;
};

TEST_F(MainTableWidget, LinesAreColouredByState) {
    // Numbers chosen so that the grid order is the order of the cases.
    session.database.IndicatorBase[10] = SampleRecord(1, 11, 10); // full wear
    session.database.IndicatorBase[11] = SampleRecord(2, 11, 4);  // partial
    session.database.IndicatorBase[12] = SampleRecord(3, 11, 0);  // none
    session.database.IndicatorBase[13] = SampleRecord(4, 11, 4);
    session.database.IndicatorBase[13].DateSlots[2] = {}; // a gap: error
    session.database.IndicatorBase[14] = SampleRecord(5, 11, 4);
    session.database.IndicatorBase[14].MadeDate.Year = 0;       // no date of manufacture
    session.database.IndicatorBase[15] = SampleRecord(6, 5, 5); // beyond 100 %
    RefreshTable(session.ForDatabase());
    SelectGridRow(session.ForDatabase(), 8); // an empty line carries the selection
    const auto& s = session.settings;
    const uint32_t expected[] = {s.ColorAll,  s.ColorNorm, s.ColorNew, s.ColorErr,
                                 s.ColorBack, s.GridColor, s.ColorBack};
    for (int gridRow = 1; gridRow <= 7; ++gridRow) {
        EXPECT_EQ(colorAt(gridRow, 3), ToQColor(expected[gridRow - 1])) << gridRow;
    }
    EXPECT_EQ(colorAt(8, 3), QColor(0, 0, 255));        // the selected line is blue
    EXPECT_EQ(colorAt(1, 0), QColor(0xA6, 0xCA, 0xF0)); // fixed column: sky blue

    session.settings.ColorAll = 0x00FF00;
    view->ApplyColors();
    EXPECT_EQ(colorAt(1, 3), QColor(0, 255, 0));
}

TEST_F(MainTableWidget, ClicksSelectAndChooseThePopupMenu) {
    session.database.IndicatorBase[3] = SampleRecord(50);
    session.database.IndicatorBase[3].SetInfoTextBytes("узел");
    session.database.IndicatorBase[4] = SampleRecord(60);
    session.database.IndicatorBase[4].InitDate = {};
    RefreshTable(session.ForDatabase());
    QSignalSpy popups(view.get(), &MainTableView::popupRequested);
    QSignalSpy activated(view.get(), &MainTableView::recordActivated);

    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cellCentre(1, 2));
    EXPECT_EQ(session.database.SelectedRow, 3);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("50  узел"));
    ASSERT_EQ(popups.count(), 1);
    EXPECT_TRUE(popups[0][0].toBool()); // PopupMenu1

    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cellCentre(2, 2));
    EXPECT_FALSE(popups[1][0].toBool()); // no initialisation date: PopupMenu2
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cellCentre(5, 2));
    EXPECT_FALSE(popups[2][0].toBool());
    EXPECT_EQ(session.database.SelectedRow, 0);

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 3);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(session.database.SelectedRow, 4);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("2  60  "));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated[1][0].toInt(), 4);
}

TEST_F(MainTableWidget, SelectionFollowsItsRecordAcrossRefreshes) {
    session.database.IndicatorBase[1] = SampleRecord(20);
    session.database.IndicatorBase[2] = SampleRecord(30);
    RefreshTable(session.ForDatabase());
    SelectGridRow(session.ForDatabase(), 2);
    EXPECT_EQ(session.database.SelectedRow, 2);
    session.database.IndicatorBase[3] = SampleRecord(10); // moves record 30 to grid row 3
    RefreshTable(session.ForDatabase());
    EXPECT_EQ(session.database.SelectedRow, 2);
    EXPECT_EQ(view->CurrentGridRow(), 2);
    EXPECT_EQ(view->model()->index(2, 1).data().toString(), QStringLiteral("     30"));
}

TEST_F(MainTableWidget, ColumnsFillTheWidthAndHintsName) {
    QSignalSpy hints(view.get(), &MainTableView::columnHintChanged);
    int total = 0;
    for (int c = 0; c < GridColumnCount; ++c) {
        total += view->columnWidth(c);
    }
    EXPECT_EQ(view->columnWidth(0), 50);
    // The same reserve of 22 as in ColumnWidths is left free at the right.
    EXPECT_EQ(total, 1000 - 22);
    // Only the end is compared, since centring may put spaces before the title.
    EXPECT_TRUE(view->model()
                    ->headerData(1, Qt::Horizontal)
                    .toString()
                    .endsWith(QStringLiteral("Идент. номер")));
    QTest::mouseMove(view->viewport(), cellCentre(1, 4));
    // Guards the call to last() below, which needs at least one recorded signal.
    ASSERT_GE(hints.count(), 1);
    EXPECT_EQ(hints.last()[0].toString(),
              QStringLiteral("Колонка 5 - Толщина стенки защищаемой трубы"));
}

} // namespace
} // namespace analyzer
