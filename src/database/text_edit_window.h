#pragma once

#include "database/database_context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTimer;

namespace analyzer {

class TButtonPaintBox;

// Fedit: edits the text information of one indicator record (at most 103 UTF-8 bytes).
class TFedit final : public QDialog {
    Q_OBJECT
public:
    explicit TFedit(const DatabaseContext& context, QWidget* parent = nullptr);

    // Opened by MenuItem6: edits the text of the selected record when it holds one; false when the
    // selected row has no record to edit.
    bool EditSelectedRecord();
    // Shows the window modally for a table row.
    void Edit(int tableRow);

    QLineEdit* Edit1() const { return edit1_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label3() const { return label3_; }

    void Edit1Change();
    void Timer1Timer(); // blinks the warning while the text is too long

private:
    void Store(); // ButtonPaintBox3Click and Enter in Edit1

    DatabaseContext context_;
    int tableRow_ = 0;
    bool warningShown_ = true;
    // Label1 "Длина текста не должна превышать 103 символов!"
    QLabel* label1_;
    // Label2 "Редактирование текстовой информации, относящейся к индикатору"
    QLabel* label2_;
    QLabel* label3_; // the text's length in bytes
    QLineEdit* edit1_;
    // ButtonPaintBox1 "Справка"
    TButtonPaintBox* buttonPaintBox1_;
    // ButtonPaintBox2 "Отмена"
    TButtonPaintBox* buttonPaintBox2_;
    // ButtonPaintBox3 "Сохранить"
    TButtonPaintBox* buttonPaintBox3_;
    QTimer* timer1_;
};

} // namespace analyzer
