#include "memory/dump_window.h"

#include "memory/memory_state.h"
#include "widgets/menu_bar_keys.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace analyzer {

namespace {

constexpr int LineHeight = 16; // the text's character cell
constexpr int HintLeft = 60;
constexpr int HintRight = 501;
// Panels 0 to 2 hold the line count, the base and the address; panel 3, the meaning, stretches.
constexpr std::array<int, 3> FixedPanelWidths{75, 300, 100};
constexpr int MeaningPanelWidth = 200;

// The menu caption names the base a click switches to, not the one on show.
QString toDecimalCaption() {
    return QStringLiteral("В десятичном виде");
}
QString toHexCaption() {
    return QStringLiteral("В шестнадцатеричном виде");
}

// A fixed-pitch "Courier" whose character cell is 16 pixels high; fontconfig stands in
// Liberation Mono or DejaVu Sans Mono.
QFont DumpFont() {
    QFont font(QStringLiteral("Courier"));
    font.setFamilies({QStringLiteral("Courier"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Tries 16 pixels down to 9 and keeps the first size whose full height fits the cell; when
    // none fits, 9 stays set.
    for (int size = LineHeight; size > 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= LineHeight) {
            break;
        }
    }
    return font;
}

} // namespace

TDumpInfo::TDumpInfo(MemoryState& state, QWidget* mainWindow)
    : QDialog(mainWindow, FixedDialogBorder), state_(state), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("DumpInfo"));
    setWindowTitle(QStringLiteral("Отображение памяти анализатора"));
    setModal(true);

    MainMenu1 = new QMenuBar(this);
    // MenuItem1 "Закрыть"
    MenuItem1 = MainMenu1->addAction(QStringLiteral("Закрыть"));
    // MenuItem2 "В десятичном виде"
    MenuItem2 = MainMenu1->addAction(toDecimalCaption());
    connect(MenuItem1, &QAction::triggered, this, &TDumpInfo::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &TDumpInfo::MenuItem2Click);
    OpenMenuBarOnF10(*MainMenu1);

    SynEdit1 = new QPlainTextEdit(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setReadOnly(true);
    // Read-only, yet with a caret the keyboard and the mouse move.
    SynEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    SynEdit1->setUndoRedoEnabled(false);
    SynEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    SynEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SynEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SynEdit1->setFont(DumpFont());
    SynEdit1->setCursorWidth(2);
    QPalette palette = SynEdit1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::yellow);
    }
    SynEdit1->setPalette(palette);
    SynEdit1->viewport()->setCursor(Qt::CrossCursor);
    SynEdit1->viewport()->setMouseTracking(true);
    SynEdit1->viewport()->installEventFilter(this);
    connect(SynEdit1, &QPlainTextEdit::cursorPositionChanged, this,
            &TDumpInfo::SynEdit1CursorMoved);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < FixedPanelWidths.size()) {
            panel->setFixedWidth(FixedPanelWidths[i]);
            StatusBar1->addWidget(panel);
        } else {
            // The meanings are long ("Частота часового генератора, умноженная на 100 = ..."):
            // the last panel takes the rest of the window.
            panel->setMinimumWidth(MeaningPanelWidth);
            StatusBar1->addWidget(panel, 1);
        }
        if (i < 2) {
            panel->setAlignment(Qt::AlignCenter);
        }
        panels_[i] = panel;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(SynEdit1, 1);
    layout->addWidget(StatusBar1);
    SetClientWidth(DecimalWidth);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDumpInfo::Timer1Timer);
    Timer1->start();
}

// The menu bar takes its height from the dialog, so it is added to leave ClientHeight for the text
// and the status bar.
void TDumpInfo::SetClientWidth(int width) {
    setFixedSize(width, ClientHeight + MainMenu1->sizeHint().height());
}

void TDumpInfo::SetPanel(int panel, const QString& text) {
    panels_[static_cast<size_t>(panel)]->setText(text);
}

QString TDumpInfo::PanelText(int panel) const {
    return panels_[static_cast<size_t>(panel)]->text();
}

void TDumpInfo::PrepareForRead() {
    SetClientWidth(HexWidth);
    SynEdit1->clear();
}

void TDumpInfo::ShowMemory(std::span<const uint8_t, MemorySize> image) {
    std::copy(image.begin(), image.end(), image_.begin());
    // The flag goes back before the build: had the last dump been left in decimal, the cursor
    // handler and the timer would treat the new hexadecimal text as decimal.
    state_.DumpDecimal = false;
    MenuItem2->setText(toDecimalCaption());
    BuildDump(DumpBase::Hexadecimal);
}

void TDumpInfo::BuildDump(DumpBase base) {
    const bool decimal = base == DumpBase::Decimal;
    SetClientWidth(decimal ? DecimalWidth : HexWidth);
    // The cursor handler leaves these two panels alone in decimal, so what they showed for the
    // hexadecimal text has to be cleared here.
    if (decimal) {
        SetPanel(2, QString());
        SetPanel(3, QString());
    }
    SynEdit1->setPlainText(BuildDumpText(image_, base));
    // Set after the text, so that on the first build the cursor signals of setPlainText are
    // ignored; the explicit call then reads the starting place.
    followCursor_ = true;
    SynEdit1CursorMoved();
    // The line count and the base at once rather than up to a second later.
    Timer1Timer();
}

void TDumpInfo::MenuItem1Click() {
    close();
}

void TDumpInfo::MenuItem2Click() {
    state_.DumpDecimal = !state_.DumpDecimal;
    if (state_.DumpDecimal) {
        MenuItem2->setText(toHexCaption());
        BuildDump(DumpBase::Decimal);
    } else {
        MenuItem2->setText(toDecimalCaption());
        BuildDump(DumpBase::Hexadecimal);
    }
}

void TDumpInfo::Timer1Timer() {
    // A full dump gives 2551: its 2550 line breaks part the text into one block more, the last one
    // empty.
    SetPanel(0, QString::number(SynEdit1->blockCount()));
    SetPanel(1, state_.DumpDecimal ? QStringLiteral("Отображено в десятичном виде")
                                   : QStringLiteral("Отображено в шестнадцатеричном виде"));
}

void TDumpInfo::SynEdit1CursorMoved() {
    if (!followCursor_) {
        return;
    }
    const QTextCursor cursor = SynEdit1->textCursor();
    // Line and column count from 1, as DumpByteIndexAtColumn expects: the first digit of a line's
    // first byte is at position 7, column 8.
    const int line = cursor.blockNumber() + 1;
    const int column = cursor.positionInBlock() + 1;
    if (line == lastLine_ && column == lastColumn_) {
        return;
    }
    lastLine_ = line;
    lastColumn_ = column;
    // ReadDumpCursor takes the address at the line's start as hexadecimal, so a decimal line would
    // mislead it: 00016 would be read as 22.
    if (state_.DumpDecimal) {
        return;
    }
    const DumpCursorReadout readout = ReadDumpCursor(image_, cursor.block().text(), column);
    if (readout.address) {
        SetPanel(2, *readout.address);
    }
    SetPanel(3, readout.meaning);
}

void TDumpInfo::SynEdit1MouseMove(int x) {
    const bool inside = x > HintLeft && x < HintRight;
    SynEdit1->viewport()->setToolTip(inside ? QStringLiteral("Нажмите для получения информации")
                                            : QString());
}

bool TDumpInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SynEdit1->viewport() && event->type() == QEvent::MouseMove) {
        SynEdit1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    }
    // The move is only watched, not consumed, so selecting text with the mouse goes on working.
    return QDialog::eventFilter(watched, event);
}

void TDumpInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOver(*this, mainWindow_);
}

// The menu item, the title bar button and Esc all end in this call, so the read-out stops
// whichever way the window is closed.
void TDumpInfo::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TDumpInfo::FormClose() {
    followCursor_ = false;
}

} // namespace analyzer
