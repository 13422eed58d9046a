#include "database/merge_conflict_window.h"

#include "widgets/control_painting.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace analyzer {

namespace {

constexpr int ValueWidth = 280;
constexpr int ButtonWidth = 230;
constexpr int ButtonHeight = 26;
constexpr int TextLines = 5; // 103 bytes of the widest letters, wrapped anywhere

QLabel* MakeLabel(QWidget* parent, const QString& text, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ControlFont(12, bold));
    return label;
}

// A text of up to 103 bytes, wrapped even inside a long word, that the keyboard passes by.
QPlainTextEdit* MakeTextView(QWidget* parent, const QString& name) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFont(ControlFont(12));
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = QFontMetrics(view->font()).lineSpacing();
    view->setFixedSize(ValueWidth, TextLines * lineHeight + 12);
    return view;
}

void SetShown(QPlainTextEdit* view, const QString& text, bool differs) {
    view->setPlainText(text.isEmpty() ? QStringLiteral("(нет текста)") : text);
    QPalette colours = view->palette();
    colours.setColor(QPalette::Text, differs ? Qt::darkRed : Qt::black);
    view->setPalette(colours);
}

void SetShown(QLabel* label, const QString& text, bool differs) {
    label->setText(text);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, differs ? Qt::darkRed : Qt::black);
    label->setPalette(colours);
}

} // namespace

TMergeConflict::TMergeConflict(QWidget* parent)
    : QDialog(parent, FixedDialogBorder), label1_(MakeLabel(this, {}, true)),
      theirsHeading_(MakeLabel(this, QStringLiteral("В файле"), true)),
      oursText_(MakeTextView(this, QStringLiteral("OursText"))),
      theirsText_(MakeTextView(this, QStringLiteral("TheirsText"))), oursWall_(MakeLabel(this, {})),
      theirsWall_(MakeLabel(this, {})) {
    setObjectName(QStringLiteral("MergeConflict"));
    setWindowTitle(QStringLiteral("Расхождение данных"));
    setModal(true);
    label1_->setObjectName(QStringLiteral("Label1"));
    oursWall_->setObjectName(QStringLiteral("OursWall"));
    theirsWall_->setObjectName(QStringLiteral("TheirsWall"));

    auto* sides = new QGridLayout;
    sides->setHorizontalSpacing(12);
    sides->addWidget(MakeLabel(this, QStringLiteral("В таблице"), true), 0, 1);
    sides->addWidget(theirsHeading_, 0, 2);
    sides->addWidget(MakeLabel(this, QStringLiteral("Текст:")), 1, 0, Qt::AlignTop);
    sides->addWidget(oursText_, 1, 1);
    sides->addWidget(theirsText_, 1, 2);
    sides->addWidget(MakeLabel(this, QStringLiteral("Толщина стенки трубы:")), 2, 0);
    sides->addWidget(oursWall_, 2, 1);
    sides->addWidget(theirsWall_, 2, 2);
    theirsHeading_->setFixedWidth(ValueWidth);

    const char* const captions[] = {
        "Оставить как в таблице",   // LumColorPanel1 "Оставить как в таблице"
        "Взять из файла",           // LumColorPanel2 "Взять из файла"
        "Как в таблице — для всех", // LumColorPanel3 "Как в таблице — для всех"
        "Из файла — для всех",      // LumColorPanel4 "Из файла — для всех"
    };
    auto* answers = new QGridLayout;
    answers->setSpacing(8);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new TLumColorPanel(this);
        button->setObjectName(QStringLiteral("LumColorPanel%1").arg(i + 1));
        button->setText(QString::fromUtf8(captions[i]));
        button->setFixedSize(ButtonWidth, ButtonHeight);
        answers->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
        buttons_[i] = button;
    }
    connect(buttons_[0], &TLumColorPanel::clicked, this, &TMergeConflict::LumColorPanel1Click);
    connect(buttons_[1], &TLumColorPanel::clicked, this, &TMergeConflict::LumColorPanel2Click);
    connect(buttons_[2], &TLumColorPanel::clicked, this, &TMergeConflict::LumColorPanel3Click);
    connect(buttons_[3], &TLumColorPanel::clicked, this, &TMergeConflict::LumColorPanel4Click);

    auto* question = MakeLabel(this, QStringLiteral("Что оставить в таблице?"), true);
    auto* keys = MakeLabel(
        this, QStringLiteral("Tab — следующая кнопка, Enter — нажать, Esc — прервать объединение "
                             "(таблица не изменится)."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(label1_);
    layout->addLayout(sides);
    layout->addWidget(question);
    layout->addLayout(answers);
    layout->setAlignment(answers, Qt::AlignHCenter);
    layout->addWidget(keys);
    // Of fixed size from the start, and again whenever a question changes its texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();
}

void TMergeConflict::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each question takes the keyboard when it appears, also when it comes back for the next.
    activateWindow();
}

void TMergeConflict::SetSourceName(const QString& fileName) {
    theirsHeading_->setText(QStringLiteral("В файле ") + fileName);
}

ConflictAnswer TMergeConflict::DecideConflict(const MergeConflict& conflict) {
    label1_->setText(QStringLiteral("Индикатор № ") + QString::number(conflict.ours.IdNumber) +
                     QStringLiteral(": ") +
                     (conflict.textDiffers && conflict.wallDiffers
                          ? QStringLiteral("текст и толщина стенки трубы различаются.")
                      : conflict.textDiffers
                          ? QStringLiteral("текст различается.")
                          : QStringLiteral("толщина стенки трубы различается.")));
    SetShown(oursText_, conflict.ours.InfoText(), conflict.textDiffers);
    SetShown(theirsText_, conflict.theirs.InfoText(), conflict.textDiffers);
    const auto [oursWall, theirsWall] =
        ConflictWallTexts(conflict.ours.PipeWall, conflict.theirs.PipeWall);
    SetShown(oursWall_, oursWall, conflict.wallDiffers);
    SetShown(theirsWall_, theirsWall, conflict.wallDiffers);
    answer_.reset();
    // As in the message dialog, the first answer holds the keyboard: Enter keeps the table's
    // notes, the answer that takes nothing away, and Tab goes on to the others.
    buttons_[0]->setFocus(Qt::ActiveWindowFocusReason);
    exec();
    return answer_.value_or(ConflictAnswer::Cancel);
}

QString TMergeConflict::OursText() const {
    return oursText_->toPlainText();
}

QString TMergeConflict::TheirsText() const {
    return theirsText_->toPlainText();
}

QString TMergeConflict::OursWall() const {
    return oursWall_->text();
}

QString TMergeConflict::TheirsWall() const {
    return theirsWall_->text();
}

TLumColorPanel* TMergeConflict::Button(int number) const {
    return number >= 1 && number <= static_cast<int>(buttons_.size())
               ? buttons_[static_cast<size_t>(number - 1)]
               : nullptr;
}

void TMergeConflict::LumColorPanel1Click() {
    Answer(ConflictAnswer::KeepOurs);
}

void TMergeConflict::LumColorPanel2Click() {
    Answer(ConflictAnswer::TakeTheirs);
}

void TMergeConflict::LumColorPanel3Click() {
    Answer(ConflictAnswer::KeepOursForAll);
}

void TMergeConflict::LumColorPanel4Click() {
    Answer(ConflictAnswer::TakeTheirsForAll);
}

void TMergeConflict::Answer(ConflictAnswer answer) {
    answer_ = answer;
    accept();
}

} // namespace analyzer
