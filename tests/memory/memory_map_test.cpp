/*
 * Checks the memory map without its window: which page a click point selects, where a page's cell
 * is drawn, and what a record area turns into. The map is 25 columns by 20 rows, with pages
 * numbered along the rows. FillMemoryMap goes over the area once, hands each page's state to a
 * callback and rebuilds the list of used pages, which later calls look up by row or by page.
 */
#include "memory/memory_map.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// Stores the number high byte first, as the decoder expects. A nonzero number makes the page used,
// and writing 0 frees it again.
void putIdNumber(RecordArea& area, int page, uint32_t number) {
    const auto at = static_cast<size_t>(page * RecordPageSize + PageOffset::IdNumber);
    area[at] = static_cast<uint8_t>(number >> 16);
    area[at + 1] = static_cast<uint8_t>(number >> 8);
    area[at + 2] = static_cast<uint8_t>(number);
}

TEST(MemoryMap, ClickPointsSelectPages) {
    struct Case {
        QPoint point;
        std::optional<int> page;
    };
    // Points are in window coordinates, with the grid's corner at (60, 70) and a pitch of 20. For
    // {300, 300} the column is 240 / 20 = 12 and the row 230 / 20 = 11, which gives page 287. The
    // four outer border lines select nothing.
    const Case cases[] = {
        {{61, 71}, 0},
        {{559, 469}, 499},
        {{560, 100}, std::nullopt},
        {{60, 100}, std::nullopt},
        {{100, 70}, std::nullopt},
        {{100, 470}, std::nullopt},
        {{80, 71}, 1}, // the grid line between columns 0 and 1 belongs to column 1
        {{79, 89}, 0},
        {{61, 90}, 25}, // row 1
        {{300, 300}, 11 * 25 + 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapPageAt(c.point), c.page) << c.point.x() << "," << c.point.y();
    }
}

TEST(MemoryMap, CellsLeaveTheGridLinesVisible) {
    // A cell starts 2 pixels past its grid line and is 17 wide, so 32 to 48 is filled and the line
    // at 50 stays clear.
    EXPECT_EQ(MapCellRect(0), QRect(QPoint(32, 22), QPoint(48, 38)));
    EXPECT_EQ(MapCellRect(499), QRect(QPoint(30 + 480 + 2, 20 + 380 + 2), QSize(17, 17)));
    EXPECT_EQ(MapCellRect(26), QRect(52, 42, 17, 17));
    // Every cell lies inside the picture.
    const QRect picture(0, 0, MapGeometry::PictureWidth, MapGeometry::PictureHeight);
    for (int page = 0; page < RecordPageCount; ++page) {
        EXPECT_TRUE(picture.contains(MapCellRect(page))) << page;
    }
}

TEST(MemoryMap, RedWhenTheFirstElementIsActivatedWhateverTheOthers) {
    RecordArea area{};
    putIdNumber(area, 0, 11); // used, nothing activated
    putIdNumber(area, 1, 12); // first element activated
    area[1 * 64 + 3] = 21;
    putIdNumber(area, 2, 13); // a later element only: still blue
    area[2 * 64 + 9] = 21;
    area[3 * 64 + 3] = 21; // no number: free whatever else it holds
    std::vector<std::pair<int, MapCellState>> cells;
    MemoryMap map;
    FillMemoryMap(map, area,
                  [&](int page, MapCellState state, uint32_t) { cells.emplace_back(page, state); });
    ASSERT_EQ(cells.size(), 500u);
    EXPECT_EQ(cells[0].second, MapCellState::Used);
    EXPECT_EQ(cells[1].second, MapCellState::Activated);
    EXPECT_EQ(cells[2].second, MapCellState::Used);
    EXPECT_EQ(cells[3].second, MapCellState::Free);
    EXPECT_EQ(cells[499].first, 499);
    EXPECT_EQ(MapCellColor(MapCellState::Activated), ColorValueFromRgb(255, 0, 0));
    EXPECT_EQ(MapCellColor(MapCellState::Used), ColorValueFromRgb(0, 0, 255));
    EXPECT_EQ(MapCellColor(MapCellState::Free), ColorValueFromRgb(128, 128, 128));
    EXPECT_EQ(MapCellColor(MapCellState::Loading), ColorValueFromRgb(0, 255, 255));
}

TEST(MemoryMap, ListInPageOrderAndRefilledOnEachLoad) {
    RecordArea area{};
    // Page 7 is written before page 3 to show that the list follows page order.
    putIdNumber(area, 7, 700);
    putIdNumber(area, 3, 300);
    MemoryMap map;
    // An empty callback is accepted when nobody draws the cells.
    FillMemoryMap(map, area, {});
    EXPECT_EQ(map.ListPages, (std::vector<int>{3, 7}));
    EXPECT_EQ(map.IdNumberOf(7), 700u);
    EXPECT_EQ(map.ListEntryPage(1), 7);
    EXPECT_FALSE(map.ListEntryPage(2).has_value());
    EXPECT_FALSE(map.ListEntryPage(-1).has_value());

    FillMemoryMap(map, area, {}); // twice: the same list, not appended
    EXPECT_EQ(map.ListPages, (std::vector<int>{3, 7}));
    putIdNumber(area, 3, 0);
    FillMemoryMap(map, area, {});
    EXPECT_EQ(map.ListPages, (std::vector<int>{7}));
    EXPECT_EQ(map.IdNumberOf(3), 0u);
    EXPECT_EQ(map.IdNumberOf(500), 0u);
}

} // namespace
} // namespace analyzer
