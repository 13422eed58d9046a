#pragma once

#include "memory/memory_layout.h"
#include "util/colors.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace analyzer {

// The memory map: 25 columns by 20 rows of 20-pixel cells, one per record page, page =
// row x 25 + column. The grid is drawn into a picture that the window shows at (30, 50).
namespace MapGeometry {
constexpr int PictureWidth = 531;
constexpr int PictureHeight = 421;
constexpr QPoint PictureAt{30, 50}; // the picture's place in the window
constexpr int GridLeft = 30;        // the grid's origin inside the picture
constexpr int GridTop = 20;
constexpr int CellSize = 20;
constexpr int Columns = 25;
constexpr int Rows = 20;
} // namespace MapGeometry

// What a cell of the map shows of its page.
enum class MapCellState {
    Loading,   // not placed yet
    Free,      // identification number 0
    Used,      // no element activated
    Activated, // the first element has an activation date
};

ColorValue MapCellColor(MapCellState state);
// A used page is Activated when the year of its first element's date (byte 3) is set.
MapCellState PageCellState(std::span<const uint8_t, RecordPageSize> page);

// The cell of a page inside the picture: 17 x 17 pixels, two pixels in from its grid lines.
QRect MapCellRect(int page);
// The page under a point of the window; none outside the grid (60 < x < 560, 70 < y < 470).
std::optional<int> MapPageAt(QPoint windowPoint);

// Where the keyboard's square goes from a page: one square for an arrow, stopping at the grid's
// edges; the row's first and last square for Home and End, the first and the last page with
// Ctrl. Any other key leaves it where it is.
int MapPageAfterKey(int page, int key, bool control);

// The map as last loaded: a copy of the 500 record pages, and the page of each entry of the
// list of identification numbers. All free and an empty list before the first load.
struct MemoryMap {
    RecordArea Pages{};
    std::vector<int> ListPages; // entry i of the list shows the number of page ListPages[i]
    int SelectedPage = 0;       // set by the last click on the grid

    std::span<const uint8_t, RecordPageSize> Page(int page) const;
    uint32_t IdNumberOf(int page) const;
    // The page of a list entry; none for an entry that does not exist.
    std::optional<int> ListEntryPage(int entry) const;
};

// Takes the pages of a freshly read record area into the map in page order, calling cell for
// each page with its state and identification number; the list gets the used pages in order.
void FillMemoryMap(
    MemoryMap& map, const RecordArea& area,
    const std::function<void(int page, MapCellState state, uint32_t idNumber)>& cell);

} // namespace analyzer
