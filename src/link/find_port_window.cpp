#include "link/find_port_window.h"

#include "widgets/panel_pb.h"
#include "widgets/window_placement.h"

#include <QCoreApplication>
#include <QFont>
#include <QVBoxLayout>

namespace analyzer {

TFindPort::TFindPort(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      PanelPB1(new TPanelPB(this)) {
    setObjectName(QStringLiteral("FindPort"));
    // It only tells how the search goes: the keyboard stays with the window the person works in,
    // which a message after the search then stands over.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Поиск анализатора"));
    setFixedSize(340, 56);
    PanelPB1->setObjectName(QStringLiteral("PanelPB1"));
    QFont font = PanelPB1->font();
    font.setBold(true);
    font.setPointSize(10);
    PanelPB1->setFont(font);
    PanelPB1->setPen(QPen(ToQColor(clBlue), 2));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PanelPB1);
}

void TFindPort::SetPanelColor(ColorValue color) {
    // Start from the pen in use so that its width of 2 survives the change of colour.
    QPen pen = PanelPB1->Pen();
    pen.setColor(ToQColor(color));
    PanelPB1->setPen(pen);
    PanelPB1->setFontColor(color);
}

void TFindPort::SetPanelCaption(const QString& caption) {
    PanelPB1->setCaption(caption);
}

void TFindPort::ShowNow() {
    if (parentWidget() != nullptr && !isVisible()) {
        CentreOver(*this, parentWidget()->window());
    }
    show();
    raise();
    RepaintNow();
}

void TFindPort::RepaintNow() {
    if (!isVisible()) {
        return;
    }
    repaint();
    // The search holds the event loop; let the window system map and draw the window, but
    // leave the person's clicks and keys for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace analyzer
