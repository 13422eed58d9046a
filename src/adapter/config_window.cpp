#include "adapter/config_window.h"

#include "adapter/adapter_context.h"
#include "adapter/adapter_picture.h"
#include "adapter/adapter_state.h"
#include "util/operator.h"
#include "widgets/button_looks.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>

namespace analyzer {

namespace {

constexpr int HelpTopic = 17;
constexpr int ClientWidth = 527;
constexpr int ClientHeight = 359;
constexpr int ButtonWidth = 93;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 6;

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QPoint& at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    // No layout manages these labels, so each one has to be sized to its text here.
    label->adjustSize();
    return label;
}

} // namespace

TConfig::TConfig(const AdapterContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogBorder), context_(context), configuration_(context, *this) {
    setObjectName(QStringLiteral("Config"));
    setWindowTitle(QStringLiteral("Конфигурирование ПКТ-485А"));
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);
    setAutoFillBackground(true);
    CreateControls();
    CreateButtons();
    FormCreate();
}

void TConfig::CreateControls() {
    // Frames first, so the controls lie on top of them.
    Bevel1 = MakeBevel(this, "Bevel1", QRect(8, 8, 511, 184));
    Bevel2 = MakeBevel(this, "Bevel2", QRect(8, 198, 511, 72));
    Bevel3 = MakeBevel(this, "Bevel3", QRect(8, 292, 511, 60));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AdapterPicture());
    Image1->setGeometry(18, 24, 112, 150);

    Label2 = MakeLabel(this, "Label2", QStringLiteral("Данные ПКТ-485А"), QPoint(142, 12));
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(142, 30, 369, 154);
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Two tabs put every value in one column after the longest caption.
    Memo2->setTabStopDistance(64);

    Label3 =
        MakeLabel(this, "Label3", QStringLiteral("Конфигурационные установки"), QPoint(16, 204));
    QFont heading = Label3->font();
    heading.setBold(true);
    Label3->setFont(heading);
    // Bold text is wider than what MakeLabel measured, so without a second sizing the heading
    // could be cut off.
    Label3->adjustSize();

    Label4 = MakeLabel(this, "Label4", QStringLiteral("Адрес"), QPoint(16, 224));
    Edit1 = new QLineEdit(QStringLiteral("255"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 240, 100, 22);

    Label5 = MakeLabel(this, "Label5", QStringLiteral("Скорость"), QPoint(132, 224));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable: a speed the list lacks may be typed; Write checks that it is a number.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                         QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("57600")});
    // Indexes count from 0, so 3 selects 9600; it must follow if the list above is reordered.
    ComboBox1->setCurrentIndex(3);
    ComboBox1->setGeometry(132, 240, 110, 22);

    Label6 = MakeLabel(this, "Label6", QStringLiteral("Обмен данными"), QPoint(258, 224));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("ASCII"), QStringLiteral("RTU")});
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setGeometry(258, 240, 110, 22);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 276, 511, 12);
    ProgressBar1->setTextVisible(false);
    // This range holds only until an operation sets its own maximum; the minimum stays 0.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

void TConfig::CreateButtons() {
    auto makeButton = [this](const char* name, const QString& text, int left, int top,
                             int pressedFrameWidth = 0) {
        auto* button = new TLumColorPanel(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setGeometry(left, top, ButtonWidth, ButtonHeight);
        MakeFramedButton(*button, pressedFrameWidth);
        return button;
    };
    auto column = [](int k) {
        return 16 + k * (ButtonWidth + ButtonGap);
    };
    // The settings' own button beside them; the device's buttons in the frame below.
    LumColorPanel7 = makeButton("LumColorPanel7", QStringLiteral("Записать"), column(4), 239);
    LumColorPanel1 = makeButton("LumColorPanel1", QStringLiteral("Разрешить"), column(0), 298);
    LumColorPanel2 = makeButton("LumColorPanel2", QStringLiteral("Запретить"), column(1), 298);
    LumColorPanel4 = makeButton("LumColorPanel4", QStringLiteral("Проверить"), column(2), 298);
    LumColorPanel5 = makeButton("LumColorPanel5", QStringLiteral("Считать"), column(4), 298);
    LumColorPanel6 = makeButton("LumColorPanel6", QStringLiteral("Справка"), column(3), 324, 3);
    LumColorPanel3 = makeButton("LumColorPanel3", QStringLiteral("Закрыть"), column(4), 324);

    connect(LumColorPanel1, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel1Click);
    connect(LumColorPanel2, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel2Click);
    connect(LumColorPanel4, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel4Click);
    connect(LumColorPanel5, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel5Click);
    connect(LumColorPanel7, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel7Click);
    connect(LumColorPanel6, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel6Click);
    connect(LumColorPanel3, &TLumColorPanel::clicked, this, &TConfig::LumColorPanel3Click);
}

void TConfig::FormCreate() {
    context_.state.ConfigurationMode = false;
    ShowConfigurationMode(false);
}

void TConfig::ShowModal() {
    ShowConfigurationMode(context_.state.ConfigurationMode);
    exec();
}

// Drops a click that arrives while an earlier operation is still running, which can happen
// whenever that operation lets events through, as an open message dialog does. The operation must
// return normally, since running_ is reset only after it.
template <typename Operation>
void TConfig::RunOperation(Operation operation) {
    if (running_) {
        return;
    }
    running_ = true;
    operation();
    running_ = false;
}

void TConfig::LumColorPanel1Click() {
    RunOperation([this] { configuration_.EnterConfigurationMode(); });
}

void TConfig::LumColorPanel2Click() {
    RunOperation([this] { configuration_.LeaveConfigurationMode(); });
}

void TConfig::LumColorPanel4Click() {
    // Both outcomes are reported here because the answer is the whole purpose of this button; the
    // checks inside a read or write stay silent when the device is present.
    RunOperation([this] { configuration_.CheckConnection(true, true); });
}

void TConfig::LumColorPanel5Click() {
    RunOperation([this] { configuration_.ReadDevice(); });
}

void TConfig::LumColorPanel7Click() {
    RunOperation([this] {
        // The speed is taken as text, not as a list index, because a typed speed has no entry in
        // the list.
        configuration_.WriteSettings(Edit1->text(), ComboBox1->currentText(),
                                     ComboBox2->currentText());
    });
}

void TConfig::LumColorPanel6Click() {
    context_.op.OpenHelpTopic(HelpTopic);
}

void TConfig::LumColorPanel3Click() {
    close();
}

void TConfig::ClearDeviceLines() {
    Memo2->clear();
}

void TConfig::AddDeviceLine(const QString& line) {
    // Appends a paragraph of its own for each line, so callers pass lines without a line break.
    Memo2->appendPlainText(line);
}

// The position is not set here; operations follow with SetProgressPosition(0) so that counting
// starts from the left.
void TConfig::SetProgressMax(int maximum) {
    ProgressBar1->setMaximum(maximum);
}

void TConfig::SetProgressPosition(int position) {
    // QProgressBar ignores a value outside its range; the clamp moves to the nearest end instead.
    // The last step of a register read asks for 14 on a bar of 13 and stays at 13.
    ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TConfig::AdvanceProgress() {
    SetProgressPosition(ProgressBar1->value() + 1);
    // Draws the step at once, since an operation in progress may not return to the event loop
    // until it ends.
    ProgressBar1->repaint();
}

// Changes only the Window role in a copy of the palette and repaints at once, so the new colour is
// visible before SwitchConfigurationMode opens its message.
void TConfig::ShowConfigurationMode(bool on) {
    windowColor_ = on ? ConfigurationColor : NormalColor;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(windowColor_));
    setPalette(p);
    repaint();
}

} // namespace analyzer
