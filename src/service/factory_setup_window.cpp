#include "service/factory_setup_window.h"

#include "widgets/button_paint_box.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace analyzer {

namespace {

constexpr int TopBelowMain = 80;
constexpr int RightInsideMain = 50;

struct StepBox {
    const char* caption;
    int top;
};

// CheckBox1 to CheckBox8, one line each from the top.
constexpr StepBox StepBoxes[8] = {
    // CheckBox1 "Серийный номер анализатора"
    {"Серийный номер анализатора", 33},
    // CheckBox2 "Дата изготовления"
    {"Дата изготовления", 48},
    // CheckBox3 "Опорное напряжение"
    {"Опорное напряжение", 64},
    // CheckBox4 "Постоянная времени коррекции"
    {"Постоянная времени коррекции", 80},
    // CheckBox5 "Виртуализация расчета СК"
    {"Виртуализация расчета СК", 96},
    // CheckBox6 "Индикация частоты и времени коррекции"
    {"Индикация частоты и времени коррекции", 112},
    // CheckBox7 "Установка времени и даты"
    {"Установка времени и даты", 128},
    // CheckBox8 "FM24 or AT24 "
    {"FM24 or AT24 ", 144},
};
constexpr int StepBoxLeft = 40;
constexpr int StepBoxHeight = 17;

} // namespace

TFSetup::TFSetup(QWidget* parent)
    : QDialog(parent, FixedDialogBorder), ButtonPaintBox1(new TButtonPaintBox(this)) {
    setObjectName(QStringLiteral("FSetup"));
    setWindowTitle(QStringLiteral("Ход процесса установки выходных данных"));
    setFixedSize(ClientWidth, ClientHeight);
    setModal(false);
    // The lines stand 16 pixels apart: a small face keeps the longest caption whole.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(12);
    setFont(small);

    for (size_t k = 0; k < CheckBoxes.size(); ++k) {
        auto* box = new QCheckBox(QString::fromUtf8(StepBoxes[k].caption), this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        box->setGeometry(StepBoxLeft, StepBoxes[k].top, ClientWidth - StepBoxLeft - 8,
                         StepBoxHeight);
        // The boxes report the set-up's progress; a click must not pretend a step was done.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        CheckBoxes[k] = box;
    }

    ButtonPaintBox1->setObjectName(QStringLiteral("ButtonPaintBox1"));
    // ButtonPaintBox1 "Close"
    ButtonPaintBox1->setCaption(QStringLiteral("Close"));
    ButtonPaintBox1->setGeometry(112, 176, 104, 24);
    // Not Enter: the set-up's questions come one after another, and an Enter too many must not
    // hide the window that ticks them off.
    ButtonPaintBox1->setKeys({QKeySequence(Qt::Key_Escape)});
    connect(ButtonPaintBox1, &TButtonPaintBox::clicked, this, &TFSetup::ButtonPaintBox1Click);
}

void TFSetup::PlaceBeside(const QRect& mainWindow) {
    PlaceFrameAt(*this, QPoint(mainWindow.left() + mainWindow.width() - width() - RightInsideMain,
                               mainWindow.top() + TopBelowMain));
}

void TFSetup::Tick(int step) {
    if (step >= 1 && step <= static_cast<int>(CheckBoxes.size())) {
        CheckBoxes[static_cast<size_t>(step - 1)]->setChecked(true);
    }
}

void TFSetup::ClearTicks() {
    for (QCheckBox* box : CheckBoxes) {
        box->setChecked(false);
    }
}

void TFSetup::RepaintNow() {
    if (!isVisible()) {
        return;
    }
    repaint();
    // The set-up holds the event loop; let the window system draw the window, but leave the
    // person's clicks and keys for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFSetup::ButtonPaintBox1Click() {
    hide();
}

} // namespace analyzer
