#include "database/main_table_view.h"

#include "app/session.h"
#include "database/main_table_model.h"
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
    explicit LineDelegate(Session& session, QObject* parent)
        : QStyledItemDelegate(parent), session_(session) {}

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
            const int row = session_.database.RowMap[static_cast<size_t>(gridRow)];
            const auto shade = RowShadeOf(session_.database.IndicatorBase[row]);
            painter->fillRect(cell, ToQColor(RowBackground(session_.settings, shade)));
            painter->setPen(ToQColor(session_.settings.FontColor));
        }
        const QRect textRect = cell.adjusted(TextLeft, TextTop, 0, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    Session& session_;
};

} // namespace

MainTableView::MainTableView(Session& session, QWidget* parent)
    : QTableView(parent), session_(session), model_(new MainTableModel(session, this)) {
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(model_);
    setItemDelegate(new LineDelegate(session, this));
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
    session_.database.MainTable = this;
}

MainTableView::~MainTableView() {
    if (session_.database.MainTable == this) {
        session_.database.MainTable = nullptr;
    }
}

void MainTableView::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(session_.settings.GridColor));
    p.setColor(QPalette::Text, ToQColor(session_.settings.FontColor));
    setPalette(p);
    viewport()->update();
}

void MainTableView::LayoutColumns() {
    const QFontMetrics metrics(font());
    std::array<int, GridColumnCount> titleWidths{};
    for (int c = 0; c < GridColumnCount; ++c) {
        titleWidths[static_cast<size_t>(c)] = metrics.horizontalAdvance(ColumnTitle(c));
    }
    const auto widths = ColumnWidths(titleWidths, width());
    const int spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    QStringList titles;
    for (int c = 0; c < GridColumnCount; ++c) {
        const int w = std::max(widths[static_cast<size_t>(c)], 1);
        setColumnWidth(c, w);
        titles << CenteredTitle(c, w, titleWidths[static_cast<size_t>(c)], spaceWidth);
    }
    model_->SetTitles(titles);
}

int MainTableView::CurrentGridRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? MainTableModel::GridRow(current) : 0;
}

void MainTableView::TableRefreshed() {
    model_->RowsChanged();
    viewport()->update();
}

void MainTableView::GridRowSelected(int gridRow) {
    selectingFromCore_ = true;
    const QModelIndex target = model_->index(gridRow - 1, 1);
    setCurrentIndex(target);
    scrollTo(target);
    selectingFromCore_ = false;
}

void MainTableView::StringGrid1SelectCell(int gridRow) {
    session_.database.SelectedRow = session_.database.RowMap[static_cast<size_t>(gridRow)];
    session_.op.SetStatus(SelectionStatus(session_, gridRow));
}

void MainTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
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
    session_.database.SelectedRow = session_.database.RowMap[static_cast<size_t>(gridRow)];
    if (CurrentGridRow() != gridRow) {
        GridRowSelected(gridRow);
    }
    session_.op.SetStatus(ClickStatus(session_));
    if (event->button() == Qt::RightButton) {
        Q_EMIT popupRequested(OpensRecordMenu(session_, gridRow),
                              event->globalPosition().toPoint());
    }
}

void MainTableView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const int column = columnAt(event->position().toPoint().x());
    if (column >= 0) {
        Q_EMIT columnHintChanged(ColumnHintStatus(column));
    }
}

void MainTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        Q_EMIT recordActivated(session_.database.SelectedRow);
    }
}

void MainTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT recordActivated(session_.database.SelectedRow);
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
    Q_EMIT popupRequested(OpensRecordMenu(session_, CurrentGridRow()), viewport()->mapToGlobal(at));
}

void MainTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    LayoutColumns();
}

} // namespace analyzer
