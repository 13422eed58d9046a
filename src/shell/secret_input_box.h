#pragma once

#include <QDialog>

class QLabel;

namespace analyzer {

class SecretCodeEdit;

// The input box of an access code ("Ввод пароля"): a prompt, a line that shows dots only, and the
// buttons OK and Cancel, as the system's input box has them. What was typed lives only in the
// line's own buffer until Ask takes it.
class SecretInputBox final : public QDialog {
    Q_OBJECT

public:
    SecretInputBox(QWidget* parent, const QString& caption, const QString& prompt);

    // Shows the box modally: the answer, or an empty text when the person cancels. The line is
    // wiped either way.
    QString Ask();

    QString LabelText() const;
    SecretCodeEdit* Field() const { return field_; }

private:
    QLabel* label_ = nullptr;
    SecretCodeEdit* field_ = nullptr;
};

} // namespace analyzer
