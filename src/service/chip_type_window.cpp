#include "service/chip_type_window.h"

#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"

#include <QComboBox>

namespace analyzer {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, FixedDialogBorder), ComboBox1(new QComboBox(this)),
      LumColorPanel1(new TLumColorPanel(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Тип ПЗУ"));
    setFixedSize(318, 65);
    setModal(true);
    // A small face keeps the chip names whole in the narrow list.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(12);
    setFont(small);

    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(
        {QStringLiteral("FM24256"), QStringLiteral("AT24256"), QStringLiteral("M24256")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(32, 24, 80, ComboBox1->sizeHint().height());

    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    // LumColorPanel1 "Ok"
    LumColorPanel1->setText(QStringLiteral("Ok"));
    LumColorPanel1->setPanelMode(pmButton);
    LumColorPanel1->setGeometry(168, 21, 104, 24);
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, &TForm2::LumColorPanel1Click);
}

// The dialog's result is ignored: closing by the title bar or Esc returns the current entry just
// as "Ok" does. An untouched new window therefore yields "FM24256"; a reused one starts from its
// last selection.
QString TForm2::ChooseChipType() {
    exec();
    return ComboBox1->currentText();
}

void TForm2::LumColorPanel1Click() {
    accept();
}

} // namespace analyzer
