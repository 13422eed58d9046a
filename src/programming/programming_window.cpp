#include "programming/programming_window.h"

#include "programming/programming_context.h"
#include "util/operator.h"
#include "widgets/button_looks.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace analyzer {

namespace {

constexpr int HelpTopic = 18;

// The window's buttons share one look: a grey gradient with a blue frame at rest, white with a
// fuchsia frame under the mouse, red when pressed.
void SetUpButton(TLumColorPanel* button, const char* name, const QString& text, const QRect& place,
                 const QString& hint = {}, int pressedFrame = 0) {
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setGeometry(place);
    button->setToolTip(hint);
    MakeFramedButton(*button, pressedFrame);
}

// Places one caption and its edit on a common row; the caller chooses just the top, and the rows
// in the constructor are 28 pixels apart.
void SetUpEntry(QLabel* label, const char* labelName, const QString& caption, QLineEdit* edit,
                const char* editName, const QString& text, int top) {
    label->setObjectName(QString::fromLatin1(labelName));
    label->setText(caption);
    label->setGeometry(172, top, 270, 22);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setText(text);
    edit->setGeometry(448, top, 96, 22);
    // Twelve characters leave room for a sign and the ten digits that the entry checks accept,
    // with one to spare for a blank.
    edit->setMaxLength(12);
    label->setBuddy(edit);
}

void SetTextColor(QLabel* label, ColorValue color) {
    // The label's own palette is copied and put back with one role changed, so its other colours
    // stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
}

// The window's picture: an indicator on a pipe, its package of indication elements in view, its
// lead going off to the analyzer.
QPixmap IndicatorPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();

    // The gradient runs between the same heights as the pipe's rectangle, which keeps the light
    // band inside it. For the 140 by 184 picture used here that is from 128 to 176.
    QLinearGradient pipe(0, h - 56, 0, h - 8);
    pipe.setColorAt(0, QColor(0x9a, 0xa4, 0xae));
    pipe.setColorAt(0.35, QColor(0xe8, 0xec, 0xf0));
    pipe.setColorAt(1, QColor(0x5a, 0x64, 0x6e));
    p.setPen(QPen(QColor(0x40, 0x48, 0x50), 1));
    p.setBrush(pipe);
    p.drawRoundedRect(QRectF(4, h - 56, w - 8, 48), 6, 6);

    // The housing is centred across the picture and its height follows from the picture's. With a
    // height of 184 it spans 22 to 126, ending 2 pixels above the pipe.
    const QRectF body(w / 2.0 - 34, 22, 68, h - 80);
    QLinearGradient housing(body.left(), 0, body.right(), 0);
    housing.setColorAt(0, QColor(0x1c, 0x3c, 0x78));
    housing.setColorAt(0.45, QColor(0x4a, 0x78, 0xc8));
    housing.setColorAt(1, QColor(0x14, 0x2c, 0x5a));
    p.setBrush(housing);
    p.setPen(QPen(QColor(0x0c, 0x1a, 0x38), 1.5));
    p.drawRoundedRect(body, 8, 8);

    // The element package: thin plates, the lower ones already corroded through.
    const int plates = 8;
    const QRectF stack = body.adjusted(12, 14, -12, -14);
    // Each plate gets an equal share of the stack. For a height of 184 the stack is 76 high, so a
    // step is 9.5 and a plate 7.5, with 1 pixel left free above and below it.
    const double step = stack.height() / plates;
    for (int i = 0; i < plates; ++i) {
        // With eight plates, indexes 6 and 7 are painted as corroded.
        const bool corroded = i >= plates - 2;
        p.setPen(Qt::NoPen);
        p.setBrush(corroded ? QColor(0xb0, 0x58, 0x20) : QColor(0xd8, 0xdc, 0xe0));
        p.drawRect(QRectF(stack.left(), stack.top() + i * step + 1, stack.width(), step - 2));
    }

    QPainterPath lead;
    lead.moveTo(body.center().x(), body.top());
    lead.cubicTo(body.center().x(), 4, w - 10.0, 14, w - 6.0, 2);
    // The lead is an open curve; with the housing's brush still set, drawPath would also fill the
    // area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(lead);
    return picture;
}

} // namespace

TProg::TProg(const ProgrammingContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogBorder), CheckBox1(new QCheckBox(this)), Label4(new QLabel(this)),
      Edit4(new QLineEdit(this)), Label1(new QLabel(this)), Edit1(new QLineEdit(this)),
      Label2(new QLabel(this)), Edit2(new QLineEdit(this)), Label3(new QLabel(this)),
      Edit3(new QLineEdit(this)), Label5(new QLabel(this)), Label6(new QLabel(this)),
      LumColorPanel2(new TLumColorPanel(this)), LumColorPanel3(new TLumColorPanel(this)),
      LumColorPanel4(new TLumColorPanel(this)), LumColorPanel5(new TLumColorPanel(this)),
      LumColorPanel6(new TLumColorPanel(this)), LumColorPanel1(new TLumColorPanel(this)),
      ProgressBar1(new QProgressBar(this)), Image1(new QLabel(this)), Bevel1(new QFrame(this)),
      Bevel2(new QFrame(this)), context_(context) {
    setObjectName(QStringLiteral("Prog"));
    setWindowTitle(QStringLiteral("Программирование ИКП"));
    setFixedSize(564, 291);

    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(156, 8, 400, 148);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::Box);
    Bevel2->setFrameShadow(QFrame::Sunken);
    Bevel2->setGeometry(8, 226, 548, 57);
    // The frames only decorate: under the controls they enclose, never over them, or they would
    // take every click meant for a button or an edit.
    for (QFrame* bevel : {Bevel1, Bevel2}) {
        bevel->lower();
        bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 140, 184);
    Image1->setPixmap(IndicatorPicture(Image1->size()));

    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setText(QStringLiteral("Монолит"));
    // As wide as its box and caption: a click beside the caption would toggle nothing.
    CheckBox1->setGeometry(172, 16, CheckBox1->sizeHint().width(), 22);
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::toggled, this, &TProg::CheckBox1Change);

    SetUpEntry(Label4, "Label4", QStringLiteral("Толщина первого ЭИ, мк"), Edit4, "Edit4",
               QStringLiteral("200"), 44);
    SetUpEntry(Label1, "Label1", QStringLiteral("Толщина ЭИ, мк"), Edit1, "Edit1",
               QStringLiteral("100"), 72);
    SetUpEntry(Label2, "Label2", QStringLiteral("Количество ЭИ, включая нулевой"), Edit2, "Edit2",
               QStringLiteral("9"), 100);
    SetUpEntry(Label3, "Label3", QStringLiteral("Номер индикатора"), Edit3, "Edit3", QString(),
               128);

    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(156, 164, 400, 22);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setFont(ControlFont(13, true));
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(8, 198, 140, 22);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFont(ControlFont(13, true));
    Label6->setText(QStringLiteral("       "));

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(156, 194, 400, 20);
    ProgressBar1->setRange(0, ProgrammingProgressSteps);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    SetUpButton(LumColorPanel2, "LumColorPanel2", QStringLiteral("Программировать"),
                {16, 241, 120, 28});
    SetUpButton(LumColorPanel3, "LumColorPanel3", QStringLiteral("Разрешить"), {142, 241, 76, 28},
                QStringLiteral("Установить режим программирования ИКП"));
    SetUpButton(LumColorPanel4, "LumColorPanel4", QStringLiteral("Запретить"), {224, 241, 76, 28},
                QStringLiteral("Отменить режим программирования ИКП"));
    SetUpButton(LumColorPanel5, "LumColorPanel5", QStringLiteral("Проверить"), {306, 241, 76, 28},
                QStringLiteral("Проверить, поключен ли ИКП"));
    SetUpButton(LumColorPanel6, "LumColorPanel6", QStringLiteral("Справка"), {388, 241, 76, 28}, {},
                3);
    SetUpButton(LumColorPanel1, "LumColorPanel1", QStringLiteral("Закрыть"), {470, 241, 76, 28});
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, &TProg::LumColorPanel1Click);
    connect(LumColorPanel2, &TLumColorPanel::clicked, this, &TProg::LumColorPanel2Click);
    connect(LumColorPanel3, &TLumColorPanel::clicked, this, &TProg::LumColorPanel3Click);
    connect(LumColorPanel4, &TLumColorPanel::clicked, this, &TProg::LumColorPanel4Click);
    connect(LumColorPanel5, &TLumColorPanel::clicked, this, &TProg::LumColorPanel5Click);
    connect(LumColorPanel6, &TLumColorPanel::clicked, this, &TProg::LumColorPanel6Click);

    setTabOrder(Edit4, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    FormCreate();
}

void TProg::FormCreate() {
    Label5->setText(QStringLiteral("  "));
    SetTextColor(Label6, clGreen);
}

int TProg::ShowModal() {
    if (parentWidget() != nullptr) {
        CentreOver(*this, parentWidget()->window());
    }
    return exec();
}

void TProg::CheckBox1Change() {
    const bool monolith = CheckBox1->isChecked();
    // The first thickness is read for a monolith alone, so its entry is greyed out otherwise; the
    // typed text is kept and returns with the tick.
    Edit4->setEnabled(monolith);
    Label4->setEnabled(monolith);
}

template <typename Operation>
void TProg::RunAlone(Operation operation) {
    // Disabled buttons do not cover a call made from code, so the flag is tested as well. Such a
    // second call is dropped, not queued.
    if (busy_) {
        return;
    }
    busy_ = true;
    // LumColorPanel6 is left out on purpose of the list: help does not go through RunAlone and
    // stays enabled. LumColorPanel1 starts nothing, but it would close the window under the
    // operation.
    const auto starters = {LumColorPanel1, LumColorPanel2, LumColorPanel3, LumColorPanel4,
                           LumColorPanel5};
    for (TLumColorPanel* button : starters) {
        button->setEnabled(false);
    }
    // Runs to its end before returning, so events handled meanwhile find busy_ set.
    operation();
    for (TLumColorPanel* button : starters) {
        button->setEnabled(true);
    }
    busy_ = false;
}

void TProg::LumColorPanel1Click() {
    if (!busy_) {
        accept();
    }
}

// QDialog brings both Escape and the title bar's close button here, so this one test holds the
// window open for both. LumColorPanel1Click goes through accept and needs its own.
void TProg::reject() {
    if (!busy_) {
        QDialog::reject();
    }
}

ProgrammingEntries TProg::Entries() const {
    // Filled by position, in the order of the fields of ProgrammingEntries: count, thickness,
    // number, first thickness. Four of them are QString, so the compiler would not notice two
    // edits swapped.
    return {Edit2->text(), Edit1->text(), Edit3->text(), Edit4->text(), CheckBox1->isChecked()};
}

void TProg::LumColorPanel2Click() {
    RunAlone([this] { ProgramIndicator(context_, *this, Entries()); });
}

void TProg::LumColorPanel3Click() {
    RunAlone([this] { SwitchIndicatorProgrammingMode(context_, true); });
}

void TProg::LumColorPanel4Click() {
    RunAlone([this] { SwitchIndicatorProgrammingMode(context_, false); });
}

void TProg::LumColorPanel5Click() {
    RunAlone([this] { CheckIndicatorConnection(context_, *this); });
}

void TProg::LumColorPanel6Click() {
    context_.op.OpenHelpTopic(HelpTopic);
}

void TProg::SetRunStatus(const QString& text) {
    Label5->setText(text);
}

void TProg::SetRunStatusColor(ColorValue color) {
    // Colours the run status alone; the indicator type keeps the green given by FormCreate.
    SetTextColor(Label5, color);
}

void TProg::SetIndicatorType(const QString& text) {
    Label6->setText(text);
}

void TProg::ShowRunProgress(bool visible) {
    ProgressBar1->setVisible(visible);
}

void TProg::SetRunProgress(int position) {
    ProgressBar1->setValue(position);
}

void TProg::AdvanceRunProgress() {
    // QProgressBar ignores a value beyond its maximum; capping it makes an extra step rest at the
    // full bar.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

void TProg::RepaintWindow() {
    // repaint draws at once, where update would wait for the event loop, which may not turn while
    // an operation is busy.
    repaint();
}

} // namespace analyzer
