#pragma once

#include "app/program_settings.h"
#include "database/indicator_record.h"

#include <QString>

#include <array>
#include <vector>

namespace analyzer {

struct DatabaseContext;

// The table on screen, told by the core when the rows changed or the selection moved.
class MainTableObserver {
public:
    virtual ~MainTableObserver() = default;
    virtual void TableRefreshed() = 0;
    virtual void GridRowSelected(int gridRow) = 0;
};

constexpr int GridRowCount = IndicatorBase::RowCount; // grid rows 1..5000 below the title row
constexpr int GridColumnCount = 7;

// The state of an indicator as its line's background shows it.
enum class RowShade {
    Empty,       // no record, or no date of manufacture
    Error,       // the dates contradict each other
    NoWear,      // no element corroded yet
    PartialWear, // some elements corroded
    FullWear,    // every element corroded
    Beyond,      // more dates than elements: the table's own background
};

struct ConsistencyResult {
    bool consistent = true;
    int percent = 0; // wear in percent, meaningful only when the record has indication elements
};

// Checks the order and plausibility of a record's dates and computes its wear percentage.
// A record with no indication elements (element count 0 or 1) cannot be worn and is reported
// inconsistent.
ConsistencyResult RowIsConsistent(const IndicatorRecord& record);
// " П 33 %": kind and wear; empty for records without indication elements.
QString ProcessPercent(const IndicatorRecord& record);
RowShade RowShadeOf(const IndicatorRecord& record);
ColorValue RowBackground(const ProgramSettings& settings, RowShade shade);

// Column titles, hints for PanelPB3 and the extra width added to a title's text width.
QString ColumnTitle(int column);
QString ColumnHint(int column);
// "Колонка 3 - Дата инициализации индикатора"
QString ColumnHintStatus(int column);
// Widths of the seven columns for a table width, from the titles' text widths in the table font.
std::array<int, GridColumnCount> ColumnWidths(const std::array<int, GridColumnCount>& titleWidths,
                                              int tableWidth);
// A title with the spaces that centre it in its column.
QString CenteredTitle(int column, int columnWidth, int titleWidth, int spaceWidth);

// The text of a cell of grid row 1..5000 as the last RefreshTable left it.
QString CellText(const DatabaseContext& context, int gridRow, int column);
// The text of a cell for a record shown in a grid row (column 0 is the grid row's number).
QString RecordCellText(const IndicatorRecord& record, int gridRow, int column);
// The table rows holding records, in the order the grid shows them: by identification number,
// then by row, as text.
std::vector<int> TableOrder(const IndicatorBase& base);

// Rebuilds RowMap: records ordered by identification number, then by row, as text.
void RefreshTable(const DatabaseContext& context);
// Moves the table's selection to a grid row; SelectedRow follows it.
void SelectGridRow(const DatabaseContext& context, int gridRow);
int GridRowOfTableRow(const DatabaseContext& context, int tableRow); // 0 when not shown

// PanelPB4 after a cell was selected: grid row, number and text.
QString SelectionStatus(const DatabaseContext& context, int gridRow);
// PanelPB4 after a mouse click: number and text of the selected record.
QString ClickStatus(const DatabaseContext& context);
// Whether the right button opens the record menu (PopupMenu1) rather than the load menu.
bool OpensRecordMenu(const DatabaseContext& context, int gridRow);
// Whether the selected row holds a record whose text may be edited.
bool CanEditSelectedText(const DatabaseContext& context);

// The record operations of the table's pop-up menu.
void FindIndicator(const DatabaseContext& context);        // MenuItem4Click
void SetPipeWall(const DatabaseContext& context);          // MenuItem5Click
void DeleteSelectedRecord(const DatabaseContext& context); // MenuItem8Click
void ClearTableWindow(const DatabaseContext& context);     // MenuItem17Click, MenuItem83Click
void StoreInfoText(const DatabaseContext& context, int tableRow,
                   const QString& text); // the text edit window

// The first bytes of a UTF-8 text, at most maxBytes, never ending inside a character.
QByteArray Utf8Prefix(const QByteArray& utf8, int maxBytes);

} // namespace analyzer
