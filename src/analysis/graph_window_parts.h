/*
 * Paints two small widgets of the graph window with QPainter: a two-column element list and a
 * nine-panel status bar. Setters store the text and request a repaint, and the paint events draw
 * from that stored state, so nothing is drawn outside a paint event. The list also holds a
 * reference to the form, which therefore has to outlive it.
 */
#pragma once

#include "analysis/indicator_graph.h"

#include <QPainter>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

namespace analyzer {

class TGraphForm;

inline QFont TahomaPoints(int points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    return font;
}

constexpr int ListRowHeight = 20;
constexpr int StatusBarHeight = 22;

// The element list: a title row and one row per indication element, the virtual element's date
// blinking.
class TElementGrid final : public QWidget {
public:
    TElementGrid(TGraphForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setFocusPolicy(Qt::NoFocus);
    }
    // With the one-pixel left border the two columns cover x = 1 to 110.
    static constexpr std::array<int, 2> ColumnWidths{21, 89};

    // rowCount includes the title row and is raised to at least 1, so the title is painted even
    // for an empty list. It may exceed the number of rows given; Cell then returns empty text for
    // the surplus.
    void SetRows(int rowCount, std::vector<ElementRow> rows) {
        rowCount_ = std::max(1, rowCount);
        rows_ = std::move(rows);
        update();
    }
    int RowCount() const { return rowCount_; }
    // Row 0 is the title, so list row 3 reads rows_[2]. The row must not be negative, as only the
    // upper end is checked.
    QString Cell(int column, int row) const {
        if (row == 0) {
            return column == 0 ? QStringLiteral(" №") : QStringLiteral("Дата фиксации");
        }
        if (row - 1 >= static_cast<int>(rows_.size())) {
            return {};
        }
        const ElementRow& r = rows_[static_cast<size_t>(row - 1)];
        return column == 0 ? r.number : r.date;
    }
    // The colours a data cell is painted with now.
    std::pair<QColor, QColor> DataCellColors(int column, int row) const;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::yellow);
        int y = 1;
        for (int row = 0; row < rowCount_; ++row, y += ListRowHeight) {
            int x = 1;
            for (int column = 0; column < 2; ++column) {
                const int w = ColumnWidths[static_cast<size_t>(column)];
                StringGrid1DrawCell(p, column, row, QRect(x, y, w, ListRowHeight));
                x += w;
            }
        }
        p.setPen(QColor(0x80, 0x80, 0x80));
        // drawRect's outline reaches one pixel past the rectangle's right and bottom, hence the
        // shrink; drawn last, it stays on top of the cells.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    void StringGrid1DrawCell(QPainter& p, int column, int row, const QRect& cell) {
        p.setFont(TahomaPoints(row == 0 ? 7 : 10));
        const QString text = Cell(column, row);
        if (column >= 1 && row >= 1) {
            const auto [background, ink] = DataCellColors(column, row);
            p.fillRect(cell, background);
            p.setPen(ink);
        } else {
            // Fixed cells: the grid's standard raised look.
            p.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
            p.setPen(Qt::white);
            p.drawLine(cell.topLeft(), cell.topRight());
            p.drawLine(cell.topLeft(), cell.bottomLeft());
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.setPen(Qt::black);
        }
        const QFontMetrics m(p.font());
        // drawText takes the baseline, so the ascent is added to put the text's top two pixels
        // below the cell's top.
        p.drawText(cell.left() + 3, cell.top() + 2 + m.ascent(), text);
        if (column >= 1 && row >= 1) {
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }

    TGraphForm& form_;
    int rowCount_ = 1;
    std::vector<ElementRow> rows_;
};

// The status bar: nine panels; panel 0 (the read-out) is drawn by the window itself.
class TGraphStatusBar final : public QWidget {
public:
    static constexpr std::array<int, 9> Widths{120, 120, 150, 130, 130, 120, 120, 100, 120};

    explicit TGraphStatusBar(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(false);
        setFixedHeight(StatusBarHeight);
    }
    // An unchanged text causes no repaint, and a changed one repaints its own panel only. The
    // panel must be 0 to 8; it is not checked.
    void SetText(int panel, const QString& text) {
        if (texts_[static_cast<size_t>(panel)] != text) {
            texts_[static_cast<size_t>(panel)] = text;
            update(PanelRect(panel));
        }
    }
    QString Text(int panel) const { return texts_[static_cast<size_t>(panel)]; }
    // The left edge is the sum of the widths before the panel: panel 2 starts at 120 + 120 = 240
    // and is 150 wide.
    QRect PanelRect(int panel) const {
        int x = 0;
        for (int i = 0; i < panel; ++i) {
            x += Widths[static_cast<size_t>(i)];
        }
        return {x, 0, Widths[static_cast<size_t>(panel)], height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor silver(0xC0, 0xC0, 0xC0);
        p.fillRect(rect(), silver);
        for (int i = 0; i < 9; ++i) {
            const QRect r = PanelRect(i).adjusted(1, 2, -2, -1);
            // Panel 5 looks raised because the light and dark edges are swapped; its text is
            // centred as well.
            const bool raised = i == 5;
            p.setPen(raised ? Qt::white : QColor(0x80, 0x80, 0x80));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(raised ? QColor(0x80, 0x80, 0x80) : Qt::white);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            if (i == 0) {
                StatusBar1DrawPanel(p, PanelRect(0));
                continue;
            }
            p.setPen(Qt::black);
            p.setFont(font());
            p.drawText(r.adjusted(3, 0, -2, 0),
                       (raised ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                       texts_[static_cast<size_t>(i)]);
        }
    }

private:
    // The read-out: red, bold, centred in the panel on the window's colour.
    void StatusBar1DrawPanel(QPainter& p, const QRect& panel) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        // The fill stays one pixel inside the bevel that paintEvent has just drawn, so the edges
        // survive.
        p.fillRect(panel.adjusted(2, 3, -3, -2), palette().window());
        p.setPen(Qt::red);
        const QFontMetrics m(bold);
        const QString& text = texts_[0];
        // A text wider than the panel gives a negative offset and starts left of the panel.
        const int left = panel.left() + (panel.width() - m.horizontalAdvance(text)) / 2;
        const int top = panel.top() + (height() - m.height()) / 2 - 2;
        p.drawText(left, top + m.ascent(), text);
    }

    std::array<QString, 9> texts_;
};

} // namespace analyzer
