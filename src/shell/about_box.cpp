#include "shell/about_box.h"

#include "shell/help_pictures.h"
#include "widgets/button_looks.h"
#include "widgets/button_paint_box.h"
#include "widgets/gradient.h"
#include "widgets/panel_pb.h"
#include "widgets/window_border.h"

#include <QFrame>
#include <QLabel>

namespace analyzer {

namespace {

// Sized in pixels, not points, so that the text keeps its proportion to the fixed rectangles
// whatever the screen's resolution setting.
QFont ArialFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(const char* name, const QString& text, const QFont& font, const QRect& place,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Object names go through Latin-1, so they must stay plain ASCII; the visible text comes as a
    // QString and may be Cyrillic.
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

// One look of the button for one mouse state. The colour count and the bevel width are fixed here,
// so the states differ in colours alone.
TParameters ButtonLook(ColorValue outer, ColorValue middle, ColorValue inner, ColorValue text,
                       ColorValue bevel) {
    TParameters look;
    look.Color1 = outer;
    look.Color2 = middle;
    look.Color3 = inner;
    look.Colors = 3;
    look.FontColor = text;
    look.BevelColor = bevel;
    look.BevelWidth = 3;
    return look;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, FixedDialogBorder) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(476, 198);
    setModal(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 8, 90, 153);
    Image1->setPixmap(AnalyzerPicture(Image1->size()));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(108, 8, 248, 153);

    Label1 = makeLabel(
        "Label1",
        QStringLiteral("Программа для работы с анализатором индикаторов коррозионных процессов"),
        ArialFont(13, true), QRect(129, 14, 206, 50), this);
    Label1->setWordWrap(true);
    Label2 = makeLabel("Label2", QStringLiteral("V 12.05.17"), ArialFont(13),
                       QRect(116, 72, 232, 18), this);
    Label4 = makeLabel("Label4", QStringLiteral("23 мая 2012 года"), ArialFont(13),
                       QRect(116, 94, 232, 18), this);
    // The design's maker line: this program names no maker, it names what it runs on.
    Label3 = makeLabel("Label3", QStringLiteral("Версия для Linux"), ArialFont(12, true),
                       QRect(116, 124, 232, 18), this);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, ToQColor(clRed));
    Label3->setPalette(red);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(366, 8, 99, 74);
    Image3->setPixmap(IndicatorPicture(Image3->size()));

    ButtonPaintBox1 = new TButtonPaintBox(this);
    ButtonPaintBox1->setObjectName(QStringLiteral("ButtonPaintBox1"));
    ButtonPaintBox1->setCaption(QStringLiteral("Ok"));
    ButtonPaintBox1->setGeometry(370, 128, 92, 30);
    SetButtonLooks(*ButtonPaintBox1, {ButtonLook(clWhite, clBlue, clRed, clYellow, clOlive),
                                      ButtonLook(clRed, clBlue, clWhite, clYellow, clFuchsia),
                                      ButtonLook(clRed, clGray, clRed, clBlack, clFuchsia)});
    ButtonPaintBox1->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape)});
    connect(ButtonPaintBox1, &TButtonPaintBox::clicked, this, &TAboutBox::ButtonPaintBox1Click);

    // The design's contact line: where to find help instead.
    PanelPB1 = new TPanelPB(this);
    PanelPB1->setObjectName(QStringLiteral("PanelPB1"));
    PanelPB1->setGeometry(0, 170, 476, 28);
    PanelPB1->setColorGrad1(clGray);
    PanelPB1->setColorGrad2(clWhite);
    PanelPB1->setColorGrad3(clGray);
    PanelPB1->setColors(3);
    PanelPB1->setPenColor(clBlue);
    PanelPB1->setAligment(paCenter);
    PanelPB1->setCaption(QStringLiteral("Справка по работе с программой — клавиша F1"));
}

void TAboutBox::ButtonPaintBox1Click() {
    // Ends exec() and hides the dialog without deleting it, so the same object can be opened
    // again.
    accept();
}

} // namespace analyzer
