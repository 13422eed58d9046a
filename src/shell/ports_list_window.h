#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace analyzer {

class SerialPort;
class TLumColorPanel;

// "Последовательные порты": the serial ports present, one name per line.
class TForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Lists the ports present now; ports this user may not open get a word on access rights.
    void ShowPorts(SerialPort& port);

    QPlainTextEdit* Memo1;
    TLumColorPanel* LumColorPanel1;
    QLabel* LabelAccess;

private:
    void LumColorPanel1Click();
};

} // namespace analyzer
