#pragma once

#include "memory/memory_map.h"

#include <QDialog>
#include <QImage>

class QAction;
class QListWidget;
class QMenu;

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;
class TLumColorPanel;
class TPanelPB;
class TReadRec;

// TFmap, "Карта памяти": the analyzer's 500 record pages as a grid of cells coloured free, used
// or used with an activated element, beside the list of the identification numbers found. A
// click on a cell names its indicator and offers to open it; a click on a number opens it.
// Created once; it shows the last map until "Загрузить" reads a new one.
class TFmap final : public QDialog {
    Q_OBJECT

public:
    TFmap(MemoryMap& map, AnalyzerLink& link, Operator& op, Clock& clock, TReadRec& readRec,
          QWidget* mainWindow);

    // Shows a freshly read record area: the cells filled square by square, the list refilled.
    void ShowRecordArea(const RecordArea& area);
    // The picture the window shows at (30, 50): grid, labels and cells.
    const QImage& Picture() const { return picture_; }

    // Controls named as in the window's design.
    TPanelPB* PanelPB1 = nullptr;
    TPanelPB* PanelPB2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    TLumColorPanel* LumColorPanel1 = nullptr; // "Справка"
    TLumColorPanel* LumColorPanel2 = nullptr; // "Загрузить"
    TLumColorPanel* LumColorPanel3 = nullptr; // "Закрыть"
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem1 = nullptr; // the number of the clicked cell's indicator
    QAction* MenuItem2 = nullptr; // "Развернуть"
    // The grid for the keyboard: it lies over the grid, lets the mouse through to the window and,
    // while it has the keyboard, frames the square the arrows have reached; Enter, the space bar,
    // Shift+F10 or the menu key there is a click on that square.
    QWidget* GridKeys = nullptr;
    // The square the keyboard is on (the last one clicked, too).
    int KeyboardPage() const { return keyboardPage_; }

    // A press of any mouse button at a point of the window.
    void FormMouseDown(QPoint at);
    // ListBox1: a click on a number.
    void ListBox1Click();
    // MenuItem2 "Развернуть"
    void MenuItem2Click();
    // LumColorPanel1 "Справка"
    void LumColorPanel1Click();
    // LumColorPanel2 "Загрузить"
    void LumColorPanel2Click();
    // LumColorPanel3 "Закрыть"
    void LumColorPanel3Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void DrawGrid();
    // Colours a cell in the picture and asks for it on the window; its place there.
    QRect FillCell(int page, MapCellState state);
    // Puts the page into the single-record window and, for a used page, reads and opens it.
    void OpenRecord(int page);
    void MoveKeyboardPage(int page);
    void PaintKeyboardFrame();

    MemoryMap& map_;
    AnalyzerLink& link_;
    Operator& op_;
    Clock& clock_;
    TReadRec& readRec_;
    QWidget* mainWindow_;
    QImage picture_;
    int keyboardPage_ = 0;
};

} // namespace analyzer
