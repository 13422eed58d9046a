#include "shell/ports_list_window.h"

#include "link/port_state.h"
#include "link/serial_port.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace analyzer {

TForm1::TForm1(QWidget* parent)
    : QDialog(parent, FixedDialogBorder), Memo1(new QPlainTextEdit(this)),
      LumColorPanel1(new TLumColorPanel(this)), LabelAccess(new QLabel(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Последовательные порты"));
    setFixedSize(296, 348);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setGeometry(8, 8, 280, 290);

    LabelAccess->setObjectName(QStringLiteral("LabelAccess"));
    LabelAccess->setWordWrap(true);
    LabelAccess->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LabelAccess->setStyleSheet(QStringLiteral("color: #a00000;"));
    LabelAccess->hide();

    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    LumColorPanel1->setPanelMode(pmButton);
    LumColorPanel1->setText(QStringLiteral("Закрыть"));
    LumColorPanel1->setGeometry(88, 312, 120, 26);
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, &TForm1::LumColorPanel1Click);
}

void TForm1::ShowPorts(const PortDirectory& directory, const UserIdentity& user) {
    Memo1->clear();
    QStringList denied;
    QString group;
    for (const ListedPort& listed : ListPorts(directory, user)) {
        Memo1->appendPlainText(listed.caption + QStringLiteral("  ") + PortStateText(listed.state));
        if (listed.state.condition == PortCondition::NoPermission) {
            denied << listed.port.name + QStringLiteral(" (") + listed.port.path + QLatin1Char(')');
            if (group.isEmpty()) {
                group = listed.state.group;
            }
        }
    }
    Memo1->moveCursor(QTextCursor::Start);

    QStringList notes = directory.RefusedLines();
    const QString hint = AccessHintText(denied, group);
    if (!hint.isEmpty()) {
        notes << QString(hint).replace(QLatin1Char('$'), QLatin1Char('\n'));
    }
    LabelAccess->setText(notes.join(QLatin1Char('\n')));
    LabelAccess->setVisible(!notes.isEmpty());
    // The notes take the lower part of the window, the list keeps the rest.
    if (notes.isEmpty()) {
        Memo1->setGeometry(8, 8, 280, 290);
    } else {
        Memo1->setGeometry(8, 8, 280, 150);
        LabelAccess->setGeometry(8, 164, 280, 140);
    }
}

void TForm1::LumColorPanel1Click() {
    accept();
}

} // namespace analyzer
