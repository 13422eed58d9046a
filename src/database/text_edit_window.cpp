#include "database/text_edit_window.h"

#include "database/database_context.h"
#include "database/database_state.h"
#include "database/main_table.h"
#include "util/operator.h"
#include "widgets/button_paint_box.h"
#include "widgets/window_border.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace analyzer {

namespace {

constexpr int HelpTopic = 4;

QString warningText() {
    return QStringLiteral("Длина текста не должна превышать 103 символов!");
}

void setTextColor(QLabel* label, Qt::GlobalColor color) {
    // WindowText is the palette role a label draws its text with.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

TButtonPaintBox* makeButton(const QString& name, const QString& text, QWidget* parent, int left) {
    auto* button = new TButtonPaintBox(parent);
    button->setObjectName(name);
    button->setCaption(text);
    button->setGeometry(left, 92, 110, 26);
    return button;
}

} // namespace

TFedit::TFedit(const DatabaseContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogBorder), context_(context), label1_(new QLabel(this)),
      label2_(new QLabel(this)), label3_(new QLabel(this)), edit1_(new QLineEdit(this)),
      buttonPaintBox1_(
          makeButton(QStringLiteral("ButtonPaintBox1"), QStringLiteral("Справка"), this, 176)),
      buttonPaintBox2_(
          makeButton(QStringLiteral("ButtonPaintBox2"), QStringLiteral("Отмена"), this, 298)),
      buttonPaintBox3_(
          makeButton(QStringLiteral("ButtonPaintBox3"), QStringLiteral("Сохранить"), this, 420)),
      timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("Fedit"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    edit1_->setObjectName(QStringLiteral("Edit1"));
    setWindowTitle(QStringLiteral("Редактирование текстовой информации"));
    setFixedSize(544, 128);
    setModal(true);

    label2_->setText(
        QStringLiteral("Редактирование текстовой информации, относящейся к индикатору"));
    label2_->setGeometry(12, 8, 520, 18);
    label1_->setText(warningText());
    label1_->setGeometry(12, 30, 440, 18);
    edit1_->setGeometry(12, 54, 468, 26);
    label3_->setGeometry(490, 58, 46, 18);
    label3_->setText(QStringLiteral("0"));

    connect(edit1_, &QLineEdit::textChanged, this, &TFedit::Edit1Change);
    // Edit1KeyPress: Enter stores. The window answers it as the key of "Сохранить", wherever
    // the keyboard is; the edit's own Enter stays for when it reaches the edit.
    connect(edit1_, &QLineEdit::returnPressed, this, &TFedit::Store);
    buttonPaintBox1_->setKeys({QKeySequence(Qt::Key_F1)});
    buttonPaintBox2_->setKeys({QKeySequence(Qt::Key_Escape)});
    buttonPaintBox3_->setKeys({QKeySequence(Qt::Key_Return)});
    connect(buttonPaintBox1_, &TButtonPaintBox::clicked, this,
            [this] { context_.op.OpenHelpTopic(HelpTopic); });
    connect(buttonPaintBox2_, &TButtonPaintBox::clicked, this, &QDialog::reject);
    connect(buttonPaintBox3_, &TButtonPaintBox::clicked, this, &TFedit::Store);
    connect(timer1_, &QTimer::timeout, this, &TFedit::Timer1Timer);
    timer1_->start(1000);
}

bool TFedit::EditSelectedRecord() {
    if (!CanEditSelectedText(context_)) {
        return false;
    }
    Edit(context_.state.SelectedRow);
    return true;
}

void TFedit::Edit(int tableRow) {
    tableRow_ = tableRow;
    edit1_->setText(context_.state.IndicatorBase[tableRow].InfoText());
    Edit1Change();
    context_.op.SetStatus(QStringLiteral("Редактирование текста"));
    edit1_->setFocus();
    exec();
}

void TFedit::Edit1Change() {
    // A Cyrillic letter takes two bytes: 51 of them make 102 and stay black, 52 make 104 and turn
    // the count red.
    const qsizetype length = edit1_->text().toUtf8().size();
    label3_->setText(QString::number(length));
    setTextColor(label3_, length < 104 ? Qt::black : Qt::red);
}

void TFedit::Timer1Timer() {
    if (edit1_->text().toUtf8().size() > 103) {
        setTextColor(label1_, Qt::red);
        // The flag starts as true, so the first tick on a text that is too long blanks the label
        // and the next one brings it back.
        warningShown_ = !warningShown_;
        label1_->setText(warningShown_ ? warningText() : QString());
    } else {
        setTextColor(label1_, Qt::black);
        warningShown_ = true;
        // The text may have been shortened while the label was blank, so the warning is put back
        // along with its colour.
        label1_->setText(warningText());
    }
}

void TFedit::Store() {
    StoreInfoText(context_, tableRow_, edit1_->text());
    accept();
}

} // namespace analyzer
