#pragma once

#include <QWidget>

#include <array>

namespace analyzer {

// The input line of an access code: it shows a dot for every character typed and keeps the
// characters only in a buffer of its own, which it wipes. A line edit would keep the text, the
// copies made at every key and its undo steps, none of which the program could wipe, so the code
// would stay in the process's memory long after it was checked.
class SecretCodeEdit final : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxLength = 32; // longer input is no code; more keys are ignored

    explicit SecretCodeEdit(QWidget* parent = nullptr);
    ~SecretCodeEdit() override;
    SecretCodeEdit(const SecretCodeEdit&) = delete;
    SecretCodeEdit& operator=(const SecretCodeEdit&) = delete;

    int Length() const { return length_; }
    // The text typed; the field is wiped and empty afterwards. The caller wipes the answer once
    // it is checked (WipeText).
    QString TakeText();
    // Forgets what was typed, wiping it.
    void Clear();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::array<QChar, MaxLength> typed_{};
    int length_ = 0;
};

} // namespace analyzer
