#pragma once

#include "database/database_context.h"
#include "database/main_table.h"

#include <QTableView>

namespace analyzer {

class MainTableModel;

// StringGrid1: the coloured indicator table of the main window.
class MainTableView final : public QTableView, public MainTableObserver {
    Q_OBJECT
public:
    explicit MainTableView(const DatabaseContext& context, QWidget* parent = nullptr);
    ~MainTableView() override;

    // Colours of the settings (GRIDCOLOR, FONTCOLOR and the line colours) changed.
    void ApplyColors();
    // Column widths and centred titles for the current width.
    void LayoutColumns();
    int CurrentGridRow() const;

    void TableRefreshed() override;
    void GridRowSelected(int gridRow) override;

Q_SIGNALS:
    // Double click or Enter on a line: the IndicatorBase row shown there (0 for an empty line).
    void recordActivated(int tableRow);
    // Right button, or the menu key (Shift+F10) on the current line: which pop-up menu to open,
    // and where.
    void popupRequested(bool recordMenu, const QPoint& globalPos);
    // StringGrid1MouseMove: the hint of the column under the mouse for PanelPB3.
    void columnHintChanged(const QString& hint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void StringGrid1SelectCell(int gridRow);
    void RequestPopupAtCurrentLine();

    DatabaseContext context_;
    MainTableModel* model_;
    bool selectingFromCore_ = false;
};

} // namespace analyzer
