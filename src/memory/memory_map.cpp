#include "memory/memory_map.h"

namespace analyzer {

namespace {
constexpr int CellInset = 2;
constexpr int CellFill = 17; // from two pixels after a grid line to the pixel before the next
constexpr int FirstElementYear = 3;
} // namespace

ColorValue MapCellColor(MapCellState state) {
    switch (state) {
    case MapCellState::Loading:
        return clAqua;
    case MapCellState::Free:
        return clGray;
    case MapCellState::Used:
        return clBlue;
    case MapCellState::Activated:
        return clRed;
    }
    return clGray;
}

MapCellState PageCellState(std::span<const uint8_t, RecordPageSize> page) {
    // This test has to come first: a page numbered 0 stays Free even when its byte 3 is set.
    if (IsFreePage(page)) {
        return MapCellState::Free;
    }
    return page[FirstElementYear] != 0 ? MapCellState::Activated : MapCellState::Used;
}

QRect MapCellRect(int page) {
    using namespace MapGeometry;
    const int column = page % Columns;
    const int row = page / Columns;
    // Page 27 is column 2, row 1, so its fill starts at (30 + 40 + 2, 20 + 20 + 2) = (72, 42).
    return {GridLeft + CellSize * column + CellInset, GridTop + CellSize * row + CellInset,
            CellFill, CellFill};
}

std::optional<int> MapPageAt(QPoint windowPoint) {
    using namespace MapGeometry;
    const int left = PictureAt.x() + GridLeft;
    const int top = PictureAt.y() + GridTop;
    const int x = windowPoint.x();
    const int y = windowPoint.y();
    if (x <= left || x >= left + Columns * CellSize || y <= top || y >= top + Rows * CellSize) {
        return std::nullopt;
    }
    // The first division must give a whole row before it is multiplied. The point (100, 100) gives
    // 30 / 20 * 25 + 40 / 20 = 27.
    return (y - top) / CellSize * Columns + (x - left) / CellSize;
}

int MapPageAfterKey(int page, int key, bool control) {
    using namespace MapGeometry;
    const int column = page % Columns;
    const int row = page / Columns;
    switch (key) {
    case Qt::Key_Left:
        return column > 0 ? page - 1 : page;
    case Qt::Key_Right:
        return column < Columns - 1 ? page + 1 : page;
    case Qt::Key_Up:
        return row > 0 ? page - Columns : page;
    case Qt::Key_Down:
        return row < Rows - 1 ? page + Columns : page;
    case Qt::Key_Home:
        return control ? 0 : row * Columns;
    case Qt::Key_End:
        return control ? Columns * Rows - 1 : row * Columns + Columns - 1;
    default:
        return page;
    }
}

std::span<const uint8_t, RecordPageSize> MemoryMap::Page(int page) const {
    // There is no range check here, so page must be from 0 to RecordPageCount - 1.
    return std::span<const uint8_t, RecordPageSize>(
        Pages.data() + static_cast<size_t>(page) * RecordPageSize, RecordPageSize);
}

uint32_t MemoryMap::IdNumberOf(int page) const {
    if (page < 0 || page >= RecordPageCount) {
        return 0;
    }
    return BigEndian24(Page(page), PageOffset::IdNumber);
}

std::optional<int> MemoryMap::ListEntryPage(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(ListPages.size())) {
        return std::nullopt;
    }
    return ListPages[static_cast<size_t>(entry)];
}

void FillMemoryMap(
    MemoryMap& map, const RecordArea& area,
    const std::function<void(int page, MapCellState state, uint32_t idNumber)>& cell) {
    map.ListPages.clear();
    map.Pages = area;
    for (int page = 0; page < RecordPageCount; ++page) {
        const auto bytes = map.Page(page);
        const MapCellState state = PageCellState(bytes);
        const uint32_t number = BigEndian24(bytes, PageOffset::IdNumber);
        if (state != MapCellState::Free) {
            // Entries are added in the order of the callbacks, so a list that adds a row for each
            // non-free cell keeps the same indexes.
            map.ListPages.push_back(page);
        }
        if (cell) {
            cell(page, state, number);
        }
    }
}

} // namespace analyzer
