#include "database/main_table_view.h"

#include "app/program_settings.h"
#include "database/database_context.h"
#include "database/database_state.h"
#include "database/main_table_model.h"
#include "util/operator.h"
#include "widgets/gradient.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace analyzer {

namespace {

constexpr ColorValue FixedCellColor = clSkyBlue;
constexpr ColorValue SelectedLineColor = clBlue;
constexpr int RowHeight = 26;
constexpr int TextLeft = 3;
constexpr int TextTop = 4;

QFont tableFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    return font;
}

// StringGrid1DrawCell: the line's colour by the indicator's state, the selected line in blue.
class LineDelegate final : public QStyledItemDelegate {
public:
    explicit LineDelegate(const DatabaseContext& context, QObject* parent)
        : QStyledItemDelegate(parent), context_(context) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int gridRow = MainTableModel::GridRow(index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = option.rect;
        painter->save();
        painter->setFont(option.font);
        if (index.column() == 0) {
            // The fixed number column keeps the grid's raised look.
            painter->fillRect(cell, ToQColor(FixedCellColor));
            painter->setPen(Qt::white);
            painter->drawLine(cell.topLeft(), cell.topRight());
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
            painter->setPen(Qt::gray);
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            painter->drawLine(cell.topRight(), cell.bottomRight());
            painter->setPen(Qt::black);
        } else if (option.state.testFlag(QStyle::State_Selected)) {
            painter->fillRect(cell, ToQColor(SelectedLineColor));
            painter->setPen(Qt::white);
        } else {
            const int row = context_.state.RowMap[static_cast<size_t>(gridRow)];
            const auto shade = RowShadeOf(context_.state.IndicatorBase[row]);
            painter->fillRect(cell, ToQColor(RowBackground(context_.settings, shade)));
            painter->setPen(ToQColor(context_.settings.FontColor));
        }
        const QRect textRect = cell.adjusted(TextLeft, TextTop, 0, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    DatabaseContext context_;
};

} // namespace

MainTableView::MainTableView(const DatabaseContext& context, QWidget* parent)
    : QTableView(parent), context_(context), model_(new MainTableModel(context, this)) {
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(model_);
    setItemDelegate(new LineDelegate(context, this));
    setFont(tableFont());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setMouseTracking(true);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setFont(tableFont());
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(RowHeight);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; "
                       "border: none; border-right: 1px solid gray; border-bottom: 1px solid "
                       "gray; padding-left: 3px; }")
            .arg(ToQColor(FixedCellColor).name()));
    ApplyColors();
    context_.state.MainTable = this;
}

MainTableView::~MainTableView() {
    if (context_.state.MainTable == this) {
        context_.state.MainTable = nullptr;
    }
}

void MainTableView::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(context_.settings.GridColor));
    p.setColor(QPalette::Text, ToQColor(context_.settings.FontColor));
    setPalette(p);
    viewport()->update();
}

void MainTableView::LayoutColumns() {
    const QFontMetrics metrics(font());
    std::array<int, GridColumnCount> titleWidths{};
    for (int c = 0; c < GridColumnCount; ++c) {
        // Measured from the bare ColumnTitle, not from the model's titles: those already carry
        // centring spaces, which would be counted again at every resize. The view and its header
        // share one font, so these metrics hold for the header too.
        titleWidths[static_cast<size_t>(c)] = metrics.horizontalAdvance(ColumnTitle(c));
    }
    const auto widths = ColumnWidths(titleWidths, width());
    const int spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    QStringList titles;
    for (int c = 0; c < GridColumnCount; ++c) {
        // At least one pixel, so that a zero or negative computed width never reaches the header
        // or the centring.
        const int w = std::max(widths[static_cast<size_t>(c)], 1);
        setColumnWidth(c, w);
        titles << CenteredTitle(c, w, titleWidths[static_cast<size_t>(c)], spaceWidth);
    }
    model_->SetTitles(titles);
}

// Grid rows start at 1, which leaves 0 free to mean that no line is current.
int MainTableView::CurrentGridRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? MainTableModel::GridRow(current) : 0;
}

void MainTableView::TableRefreshed() {
    model_->RowsChanged();
    viewport()->update();
}

void MainTableView::GridRowSelected(int gridRow) {
    // setCurrentIndex calls currentChanged before it returns. The flag keeps that call from
    // setting SelectedRow and the status text, which here belong to the caller.
    selectingFromCore_ = true;
    // Grid row 5 is model row 4. Column 1 is the first one beside the number column; the whole
    // line is selected whichever column is given.
    const QModelIndex target = model_->index(gridRow - 1, 1);
    setCurrentIndex(target);
    scrollTo(target);
    selectingFromCore_ = false;
}

void MainTableView::StringGrid1SelectCell(int gridRow) {
    context_.state.SelectedRow = context_.state.RowMap[static_cast<size_t>(gridRow)];
    context_.op.SetStatus(SelectionStatus(context_, gridRow));
}

void MainTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Reached by keyboard and mouse alike. The index is invalid when the current line is cleared,
    // and SelectedRow then keeps its last value.
    if (current.isValid() && !selectingFromCore_) {
        StringGrid1SelectCell(MainTableModel::GridRow(current));
    }
}

void MainTableView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (!index.isValid()) {
        return;
    }
    // StringGrid1MouseDown
    const int gridRow = MainTableModel::GridRow(index);
    context_.state.SelectedRow = context_.state.RowMap[static_cast<size_t>(gridRow)];
    if (CurrentGridRow() != gridRow) {
        GridRowSelected(gridRow);
    }
    context_.op.SetStatus(ClickStatus(context_));
    if (event->button() == Qt::RightButton) {
        Q_EMIT popupRequested(OpensRecordMenu(context_, gridRow),
                              event->globalPosition().toPoint());
    }
}

void MainTableView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const int column = columnAt(event->position().toPoint().x());
    // Beside the last column columnAt gives -1, and the previous hint stays.
    if (column >= 0) {
        Q_EMIT columnHintChanged(ColumnHintStatus(column));
    }
}

void MainTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        Q_EMIT recordActivated(context_.state.SelectedRow);
    }
}

void MainTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT recordActivated(context_.state.SelectedRow);
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        RequestPopupAtCurrentLine();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MainTableView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button opened its menu on the press already; the menu key opens it here.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->ignore();
        return;
    }
    event->accept();
    RequestPopupAtCurrentLine();
}

void MainTableView::RequestPopupAtCurrentLine() {
    const QModelIndex current = currentIndex();
    const QRect line = current.isValid() ? visualRect(current) : QRect();
    const QPoint at = line.isValid() ? line.center() : QPoint(0, 0);
    Q_EMIT popupRequested(OpensRecordMenu(context_, CurrentGridRow()), viewport()->mapToGlobal(at));
}

void MainTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    LayoutColumns();
}

} // namespace analyzer
