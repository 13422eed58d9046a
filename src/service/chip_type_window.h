#pragma once

#include <QDialog>

class QComboBox;

namespace analyzer {

class TLumColorPanel;

// "Тип ПЗУ": which memory chip the analyzer is built with. Modal.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // Opens the window and returns the chosen chip's name when it closes.
    QString ChooseChipType();

    QComboBox* ComboBox1;
    TLumColorPanel* LumColorPanel1; // "Ok"

private:
    void LumColorPanel1Click();
};

} // namespace analyzer
