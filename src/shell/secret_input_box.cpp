#include "shell/secret_input_box.h"

#include "widgets/secret_code_edit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace analyzer {

SecretInputBox::SecretInputBox(QWidget* parent, const QString& caption, const QString& prompt)
    : QDialog(parent) {
    setWindowTitle(caption);
    label_ = new QLabel(prompt, this);
    field_ = new SecretCodeEdit(this);
    label_->setBuddy(field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(field_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    field_->setFocus(Qt::OtherFocusReason);
}

QString SecretInputBox::Ask() {
    if (exec() != QDialog::Accepted) {
        field_->Clear(); // cancelled: nothing typed is kept
        return {};
    }
    return field_->TakeText();
}

QString SecretInputBox::LabelText() const {
    return label_->text();
}

} // namespace analyzer
