#pragma once

#include <QDialog>

class QFrame;
class QLabel;

namespace analyzer {

class TButtonPaintBox;
class TPanelPB;

// AboutBox: "О программе", the program's name, version and release date.
class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label1; // the program's name
    QLabel* Label2; // version
    QLabel* Label4; // release date
    QLabel* Label3; // the red line
    TPanelPB* PanelPB1;
    QLabel* Image1;
    QLabel* Image3;
    QFrame* Bevel1;
    TButtonPaintBox* ButtonPaintBox1; // "Ok"

    void ButtonPaintBox1Click();
};

} // namespace analyzer
