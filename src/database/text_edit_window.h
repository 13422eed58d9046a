#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTimer;

namespace analyzer {

class Session;
class TButtonPaintBox;

// Fedit: edits the text information of one indicator record (at most 103 UTF-8 bytes).
class TFedit final : public QDialog {
    Q_OBJECT
public:
    // The "Справка" button, disabled until a help viewer listens to helpRequested.
    void EnableHelp();
    explicit TFedit(Session& session, QWidget* parent = nullptr);

    // MenuItem6Click: edits the text of the selected record when it holds one; false when the
    // selected row has no record to edit.
    bool EditSelectedRecord();
    // Shows the window modally for a table row.
    void Edit(int tableRow);

    QLineEdit* Edit1() const { return edit1_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label3() const { return label3_; }

    void Edit1Change();
    void Timer1Timer(); // blinks the warning while the text is too long

Q_SIGNALS:
    // "Справка": the help topic to open.
    void helpRequested(int topic);

private:
    void Store(); // ButtonPaintBox3Click and Enter in Edit1

    Session& session_;
    int tableRow_ = 0;
    bool warningShown_ = true;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QLineEdit* edit1_;
    TButtonPaintBox* buttonPaintBox1_;
    TButtonPaintBox* buttonPaintBox2_;
    TButtonPaintBox* buttonPaintBox3_;
    QTimer* timer1_;
};

} // namespace analyzer
