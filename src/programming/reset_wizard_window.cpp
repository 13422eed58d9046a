#include "programming/reset_wizard_window.h"

#include "programming/programming_context.h"
#include "util/operator.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace analyzer {

namespace {

constexpr int HelpTopic = 16;
constexpr int RefreshMs = 100;

// The buttons share one row and size, so only the left edge varies. Each is 96 wide: the first
// ends at 8 + 96 = 104 and the next starts at 110, a gap of 6. The last ends at 433 + 96 = 529,
// leaving the same margin of 8 in the 537-wide window as on the left.
void SetUpButton(TButtonPaintBox* button, const char* name, const QString& caption, int left) {
    button->setObjectName(QString::fromLatin1(name));
    button->setCaption(caption);
    button->setGeometry(left, 296, 96, 30);
    button->setDelayPress(50);
    button->setRadius(0);
}

} // namespace

Tclrinitf::Tclrinitf(const ProgrammingContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogBorder), Memo1(new QPlainTextEdit(this)),
      LumColorPanel1(new TLumColorPanel(this)), Label1(new QLabel(this)),
      ProgressBar1(new QProgressBar(this)), ButtonPaintBox1(new TButtonPaintBox(this)),
      ButtonPaintBox2(new TButtonPaintBox(this)), ButtonPaintBox3(new TButtonPaintBox(this)),
      ButtonPaintBox4(new TButtonPaintBox(this)), ButtonPaintBox5(new TButtonPaintBox(this)),
      Timer1(new QTimer(this)), context_(context) {
    setObjectName(QStringLiteral("clrinitf"));
    setWindowTitle(QStringLiteral("Сброс инициализации ИКП"));
    setFixedSize(537, 337);

    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    LumColorPanel1->setPanelMode(pmPanel);
    LumColorPanel1->setGeometry(8, 8, 240, 17);
    LumColorPanel1->setText(QStringLiteral(" - "));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(400, 6, 129, 20);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(ControlFont(13, true));

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(8, 32, 521, 226);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(13);
    memoFont.setBold(true);
    Memo1->setFont(memoFont);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, ToQColor(clBlue));
    Memo1->setPalette(memoPalette);

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 266, 521, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    SetUpButton(ButtonPaintBox1, "ButtonPaintBox1", QStringLiteral("< Назад"), 8);
    SetUpButton(ButtonPaintBox2, "ButtonPaintBox2", QStringLiteral("Вперед >"), 110);
    SetUpButton(ButtonPaintBox3, "ButtonPaintBox3", QStringLiteral("Ok"), 212);
    SetUpButton(ButtonPaintBox4, "ButtonPaintBox4", QStringLiteral("Справка"), 331);
    SetUpButton(ButtonPaintBox5, "ButtonPaintBox5", QStringLiteral("Закрыть"), 433);
    // The buttons take no keyboard focus: the window answers their keys, as a wizard does.
    ButtonPaintBox1->setKeys({QKeySequence(Qt::ALT | Qt::Key_Left)});
    ButtonPaintBox2->setKeys({QKeySequence(Qt::ALT | Qt::Key_Right)});
    ButtonPaintBox3->setKeys({QKeySequence(Qt::Key_Return)});
    ButtonPaintBox4->setKeys({QKeySequence(Qt::Key_F1)});
    ButtonPaintBox5->setKeys({QKeySequence(Qt::Key_Escape)});
    connect(ButtonPaintBox1, &TButtonPaintBox::clicked, this, &Tclrinitf::ButtonPaintBox1Click);
    connect(ButtonPaintBox2, &TButtonPaintBox::clicked, this, &Tclrinitf::ButtonPaintBox2Click);
    connect(ButtonPaintBox3, &TButtonPaintBox::clicked, this, &Tclrinitf::ButtonPaintBox3Click);
    connect(ButtonPaintBox4, &TButtonPaintBox::clicked, this, &Tclrinitf::ButtonPaintBox4Click);
    connect(ButtonPaintBox5, &TButtonPaintBox::clicked, this, &Tclrinitf::ButtonPaintBox5Click);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(RefreshMs);
    connect(Timer1, &QTimer::timeout, this, &Tclrinitf::Timer1Timer);
}

void Tclrinitf::Restart() {
    // Drops the step, the corroded flag and the indicator image of an earlier run, since the same
    // window object can be shown again.
    state_ = {};
    ShowStepText();
    Timer1->start();
    // Called directly so that the label and buttons are right at once instead of after the first
    // 100 ms tick.
    Timer1Timer();
    ProgressBar1->setValue(0);
    LumColorPanel1->setText(QStringLiteral(" - "));
}

int Tclrinitf::ShowModal() {
    Restart();
    CentreOnScreen(*this);
    return exec();
}

void Tclrinitf::ShowStepText() {
    Memo1->setPlainText(ResetStepInstructions(state_.step).join(QLatin1Char('\n')));
}

// Leaves "Ok" and "Закрыть" alone: ButtonPaintBox3Click disables those during an action, and a
// tick in the middle of it must not enable them again.
void Tclrinitf::Timer1Timer() {
    Label1->setText(QStringLiteral("Шаг ") + QString::number(state_.step));
    ButtonPaintBox1->setEnabled(state_.CanGoBack());
    ButtonPaintBox2->setEnabled(state_.CanGoForward());
}

void Tclrinitf::ButtonPaintBox1Click() {
    if (!state_.CanGoBack()) {
        return;
    }
    state_.Back();
    ShowStepText();
    Timer1Timer();
}

void Tclrinitf::ButtonPaintBox2Click() {
    if (!state_.CanGoForward()) {
        return;
    }
    state_.Forward();
    ShowStepText();
    Timer1Timer();
}

void Tclrinitf::ButtonPaintBox3Click() {
    // One action at a time: a second "Ok" while the analyzer is busy would only be refused by it.
    if (busy_) {
        return;
    }
    busy_ = true;
    ButtonPaintBox3->setEnabled(false);
    ButtonPaintBox5->setEnabled(false);
    // The navigation stays usable meanwhile; the action keeps to the step it started in.
    RunResetStep(context_, *this, state_);
    ButtonPaintBox3->setEnabled(true);
    ButtonPaintBox5->setEnabled(true);
    busy_ = false;
    if (state_.corroded) {
        accept();
    }
}

void Tclrinitf::ButtonPaintBox4Click() {
    context_.op.OpenHelpTopic(HelpTopic);
}

void Tclrinitf::ButtonPaintBox5Click() {
    if (!busy_) {
        accept();
    }
}

// Esc and the title bar's close button arrive here; ignoring them keeps the view alive and open
// for the running action.
void Tclrinitf::reject() {
    if (!busy_) {
        QDialog::reject();
    }
}

// Both accept and reject end here, so one stop covers every result; Restart starts the timer
// again.
void Tclrinitf::done(int result) {
    Timer1->stop();
    QDialog::done(result);
}

void Tclrinitf::SetActionStatus(const QString& text) {
    LumColorPanel1->setText(text);
}

void Tclrinitf::RepaintActionStatus() {
    // Paints immediately, without waiting for the event loop, which an action may be holding.
    LumColorPanel1->repaint();
}

void Tclrinitf::SetActionProgressMax(int maximum) {
    ProgressBar1->setRange(0, maximum);
}

void Tclrinitf::SetActionProgress(int position) {
    ProgressBar1->setValue(position);
}

void Tclrinitf::AdvanceActionProgress() {
    // Stops at the maximum: with a maximum of 4, a value of 3 becomes 4 and further calls leave it
    // at 4.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

} // namespace analyzer
