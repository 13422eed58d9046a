#include "service/service_info_window.h"

#include "widgets/gradient.h"
#include "widgets/menu_bar_keys.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace analyzer {

namespace {

// The two columns take 609 of the window's 635 pixels; the other 26 leave room for the vertical
// scroll bar, which is always on.
constexpr int NameColumnWidth = 416;
constexpr int ValueColumnWidth = 193;
const QColor GridBackground(245, 248, 221);

// StringGrid1DrawCell: the cell filled with the grid's brush, its text in the line's colour
// for that column, 3 pixels right of and 2 below the cell's corner.
class StringGrid1DrawCell final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view uses the same painter for other cells, so the font and pen set here are undone
        // by the restore at the end.
        painter->save();
        // The base class paint is not called, so the background has to be filled here, and no
        // selection or focus mark is drawn.
        painter->fillRect(option.rect, GridBackground);
        painter->setFont(option.font);
        // The item stores its foreground as a brush and the variant yields that brush's colour.
        // Both the constructor and ShowList set one, so no cell lacks it.
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const QRect text = option.rect.adjusted(3, 2, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

TServInfo2::TServInfo2(QWidget* parent)
    : QDialog(parent, FixedDialogBorder | Qt::WindowStaysOnTopHint), MainMenu1(new QMenuBar(this)),
      MenuItem1(MainMenu1->addAction(QStringLiteral("Закрыть"))),
      StringGrid1(new QTableWidget(ServiceList::Capacity, 2, this)) {
    setObjectName(QStringLiteral("ServInfo2"));
    setWindowTitle(QStringLiteral("Служебная информация анализатора"));
    setModal(true);

    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    // MenuItem1 "Закрыть"
    connect(MenuItem1, &QAction::triggered, this, &TServInfo2::MenuItem1Click);
    OpenMenuBarOnF10(*MainMenu1);

    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
    StringGrid1->setColumnWidth(0, NameColumnWidth);
    StringGrid1->setColumnWidth(1, ValueColumnWidth);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    StringGrid1->setFont(font);
    QPalette palette = StringGrid1->palette();
    palette.setColor(QPalette::Base, GridBackground);
    StringGrid1->setPalette(palette);
    StringGrid1->setItemDelegate(new StringGrid1DrawCell(StringGrid1));
    for (int row = 0; row < ServiceList::Capacity; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem;
            item->setForeground(ToQColor(ServiceColorValue(ServiceColor::Black)));
            StringGrid1->setItem(row, column, item);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(StringGrid1);
    setFixedSize(ClientWidth, ClientHeight + MainMenu1->sizeHint().height());
}

void TServInfo2::ShowList(const ServiceList& list) {
    // Goes over all the rows, not just Count(): the empty lines past the end wipe what a longer
    // list left in the grid.
    for (int row = 0; row < ServiceList::Capacity; ++row) {
        const ServiceLine& line = list.Line(row);
        QTableWidgetItem* name = StringGrid1->item(row, 0);
        QTableWidgetItem* value = StringGrid1->item(row, 1);
        name->setText(line.Name);
        name->setForeground(ToQColor(ServiceColorValue(line.NameColor)));
        value->setText(line.Value);
        value->setForeground(ToQColor(ServiceColorValue(line.ValueColor)));
    }
    // The window is reused, so it would otherwise open where the last reader had scrolled to.
    StringGrid1->scrollToTop();
}

void TServInfo2::Open() {
    if (QWidget* main = parentWidget()) {
        CentreOver(*this, main->window());
    }
    exec();
}

void TServInfo2::MenuItem1Click() {
    // Closing the dialog also ends the exec() in Open.
    close();
}

} // namespace analyzer
