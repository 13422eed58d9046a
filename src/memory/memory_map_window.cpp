#include "memory/memory_map_window.h"

#include "link/analyzer_link.h"
#include "memory/memory_reading.h"
#include "memory/read_record_window.h"
#include "util/operator.h"
#include "widgets/control_painting.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace analyzer {

namespace {

constexpr int HelpTopic = 8;
constexpr int PopupDrop = 10; // the pop-up opens this far below the click
constexpr QColor KeyboardFrameColor{255, 255, 0};

// The grid's place in the window: its lines from (60, 70) to (560, 470).
QRect GridInWindow() {
    using namespace MapGeometry;
    return {PictureAt + QPoint(GridLeft, GridTop),
            QSize(Columns * CellSize + 1, Rows * CellSize + 1)};
}

} // namespace

TFmap::TFmap(MemoryMap& map, AnalyzerLink& link, Operator& op, Clock& clock, TReadRec& readRec,
             QWidget* mainWindow)
    : QDialog(mainWindow, FixedDialogBorder), map_(map), link_(link), op_(op), clock_(clock),
      readRec_(readRec), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Fmap"));
    setWindowTitle(QStringLiteral("Карта памяти"));
    setModal(true);
    setFixedSize(713, 547);
    setFont(ControlFont());

    PanelPB1 = new TPanelPB(this);
    PanelPB1->setObjectName(QStringLiteral("PanelPB1"));
    PanelPB1->setGeometry(208, 16, 236, 24);
    PanelPB1->setCaption(QStringLiteral("Карта памяти анализатора"));
    PanelPB2 = new TPanelPB(this);
    PanelPB2->setObjectName(QStringLiteral("PanelPB2"));
    PanelPB2->setGeometry(592, 16, 96, 24);
    PanelPB2->setCaption(QStringLiteral("Номера"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(592, 70, 100, 402);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });

    struct Button {
        TLumColorPanel** panel;
        const char* name;
        const char* text;
        QRect geometry;
        void (TFmap::*click)();
    };
    const Button buttons[] = {
        {&LumColorPanel1, "LumColorPanel1", "Справка", QRect(16, 503, 232, 24),
         &TFmap::LumColorPanel1Click},
        {&LumColorPanel2, "LumColorPanel2", "Загрузить", QRect(256, 503, 216, 24),
         &TFmap::LumColorPanel2Click},
        {&LumColorPanel3, "LumColorPanel3", "Закрыть", QRect(480, 503, 212, 24),
         &TFmap::LumColorPanel3Click},
    };
    for (const Button& b : buttons) {
        auto* panel = new TLumColorPanel(this);
        panel->setObjectName(QLatin1String(b.name));
        panel->setText(QString::fromUtf8(b.text));
        panel->setGeometry(b.geometry);
        panel->setClock(&clock_);
        connect(panel, &TLumColorPanel::clicked, this, b.click);
        *b.panel = panel;
    }

    PopupMenu1 = new QMenu(this);
    // MenuItem1 "?": its caption becomes the clicked cell's identification number.
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("?"));
    // MenuItem2 "Развернуть"
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("Развернуть"));
    connect(MenuItem2, &QAction::triggered, this, &TFmap::MenuItem2Click);

    // Created last: last in the Tab order, and above the window's own painting of the grid.
    GridKeys = new QWidget(this);
    GridKeys->setObjectName(QStringLiteral("GridKeys"));
    GridKeys->setGeometry(GridInWindow());
    GridKeys->setAttribute(Qt::WA_TransparentForMouseEvents);
    GridKeys->setFocusPolicy(Qt::TabFocus);
    GridKeys->installEventFilter(this);
    ListBox1->installEventFilter(this);

    FormCreate();
}

void TFmap::FormCreate() {
    picture_ = QImage(MapGeometry::PictureWidth, MapGeometry::PictureHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before the grid is drawn over it.
    picture_.fill(palette().color(QPalette::Window));
    DrawGrid();
}

void TFmap::DrawGrid() {
    using namespace MapGeometry;
    QPainter painter(&picture_);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // Labels on the window's colour, so that drawing them again leaves them as they were.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(palette().color(QPalette::Window));
    const int right = GridLeft + Columns * CellSize;
    const int bottom = GridTop + Rows * CellSize;
    for (int i = 0; i <= Rows; ++i) {
        const int y = GridTop + CellSize * i;
        painter.drawLine(GridLeft, y, right, y);
        DrawTextTopLeft(painter, QPoint(1, y + 4), QString::number(i * Columns));
    }
    for (int i = 0; i <= Columns; ++i) {
        const int x = GridLeft + CellSize * i;
        painter.drawLine(x, GridTop, x, bottom);
        DrawTextTopLeft(painter, QPoint(x + 4, 0), QString::number(i));
    }
}

QRect TFmap::FillCell(int page, MapCellState state) {
    const QRect cell = MapCellRect(page);
    {
        QPainter painter(&picture_);
        painter.fillRect(cell, ToQColor(MapCellColor(state)));
    }
    const QRect onWindow = cell.translated(MapGeometry::PictureAt);
    update(onWindow);
    return onWindow;
}

void TFmap::ShowRecordArea(const RecordArea& area) {
    ListBox1->clear();
    FillMemoryMap(map_, area, [this](int page, MapCellState state, uint32_t idNumber) {
        // Each square reaches the screen as it is filled, so the map fills up square by square.
        repaint(FillCell(page, state));
        if (state != MapCellState::Free) {
            ListBox1->addItem(QString::number(idNumber));
        }
    });
    repaint();
}

void TFmap::paintEvent(QPaintEvent* event) {
    // The grid's lines and labels lie between and beside the cells: the paint of one cell as it
    // is filled leaves them as they are.
    const std::optional<int> page = MapPageAt(event->rect().center());
    if (!page || !MapCellRect(*page).translated(MapGeometry::PictureAt).contains(event->rect())) {
        DrawGrid();
    }
    QPainter painter(this);
    painter.drawImage(MapGeometry::PictureAt, picture_);
}

void TFmap::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event->position().toPoint());
}

void TFmap::FormMouseDown(QPoint at) {
    const std::optional<int> page = MapPageAt(at);
    if (!page) {
        return;
    }
    MoveKeyboardPage(*page);
    map_.SelectedPage = *page;
    MenuItem1->setText(QString::number(map_.IdNumberOf(*page)));
    PopupMenu1->popup(mapToGlobal(at) + QPoint(0, PopupDrop));
}

void TFmap::ListBox1Click() {
    // currentRow() is -1 when no row is current; ListEntryPage answers that with no page.
    const std::optional<int> page = map_.ListEntryPage(ListBox1->currentRow());
    if (page) {
        OpenRecord(*page);
    }
}

void TFmap::MenuItem2Click() {
    OpenRecord(map_.SelectedPage);
}

void TFmap::OpenRecord(int page) {
    // Tested before Edit1 is touched, so a refused click leaves the record window's number as it
    // was.
    if (AnalyzerBusy(link_, op_)) {
        return;
    }
    const QString number = QString::number(page);
    readRec_.Edit1->setText(number);
    // For a free page only the number is handed over; nothing is read and the record window does
    // not open.
    if (map_.IdNumberOf(page) != 0) {
        if (readRec_.isVisible()) {
            readRec_.hide();
        }
        // The read comes before exec(), which does not return until the dialog is closed; the
        // fields must be filled by then.
        readRec_.ReadByNumber(number);
        readRec_.exec();
    }
    repaint();
}

void TFmap::LumColorPanel1Click() {
    op_.OpenHelpTopic(HelpTopic);
}

void TFmap::LumColorPanel2Click() {
    if (AnalyzerBusy(link_, op_)) {
        return;
    }
    // A load that fails leaves no map behind: the cells stay aqua and name no indicator.
    map_ = MemoryMap{};
    for (int page = 0; page < RecordPageCount; ++page) {
        FillCell(page, MapCellState::Loading);
    }
    // The rows must go together with ListPages, emptied above; a row left over would no longer
    // lead to a page.
    ListBox1->clear();
    // Paints at once, so that the loading colour is on screen before the read begins.
    repaint();
    const std::optional<RecordArea> area = ReadMapRecords(link_, op_, clock_);
    if (area) {
        ShowRecordArea(*area);
    }
}

void TFmap::LumColorPanel3Click() {
    close();
}

void TFmap::MoveKeyboardPage(int page) {
    if (page == keyboardPage_) {
        return;
    }
    const auto frameOf = [](int p) {
        return MapCellRect(p)
            .translated(MapGeometry::PictureAt - GridInWindow().topLeft())
            .adjusted(-2, -2, 2, 2);
    };
    GridKeys->update(frameOf(keyboardPage_));
    keyboardPage_ = page;
    GridKeys->update(frameOf(keyboardPage_));
}

void TFmap::PaintKeyboardFrame() {
    if (!GridKeys->hasFocus()) {
        return;
    }
    QPainter painter(GridKeys);
    const QRect cell =
        MapCellRect(keyboardPage_).translated(MapGeometry::PictureAt - GridInWindow().topLeft());
    // Over the square's grid lines, so that its colour stays whole in the middle.
    painter.setPen(QPen(KeyboardFrameColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(-1, -1, 0, 0));
}

bool TFmap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GridKeys) {
        switch (event->type()) {
        case QEvent::Paint:
            PaintKeyboardFrame();
            return true;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            GridKeys->update();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool menuKey =
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_Space ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
            if (menuKey) {
                FormMouseDown(
                    MapCellRect(keyboardPage_).translated(MapGeometry::PictureAt).center());
                return true;
            }
            const int moved = MapPageAfterKey(keyboardPage_, key->key(),
                                              key->modifiers().testFlag(Qt::ControlModifier));
            if (moved != keyboardPage_) {
                MoveKeyboardPage(moved);
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: // the menu key
            FormMouseDown(MapCellRect(keyboardPage_).translated(MapGeometry::PictureAt).center());
            return true;
        default:
            break;
        }
    } else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on a number opens it, as a click does; the arrows only walk the list.
            ListBox1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFmap::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOver(*this, mainWindow_);
}

} // namespace analyzer
