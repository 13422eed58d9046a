/*
 * Shows one line of text in a tool tip window sized to fit it, and turns a mouse press on it into
 * the clicked signal. ShowText can be called again with another text while the window is visible.
 */
#include "shell/help_hover_label.h"

#include "util/colors.h"
#include "widgets/gradient.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace analyzer {

namespace {

constexpr int LabelHeight = 19;
constexpr ColorValue LabelColor = 0x35FFFF;

} // namespace

TFrameHelpF::TFrameHelpF(QWidget* parent)
    // A tool tip window: on top, no frame, never takes the focus from the topic list.
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(this)), Bevel1(new QFrame(this)) {
    setObjectName(QStringLiteral("FrameHelpF"));
    // THelpF hides the label when its list loses the focus, so a label that became active on
    // showing would make itself vanish.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(LabelColor));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    resize(400, LabelHeight);

    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    Label1->setFont(font);
    Label1->move(8, 2);

    // The frame lies over the label and takes the clicks.
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Plain);
    Bevel1->setGeometry(rect());
    Bevel1->installEventFilter(this);
    Bevel1->setCursor(Qt::PointingHandCursor);
    Bevel1->raise();
}

void TFrameHelpF::ShowText(const QString& text, const QPoint& screenTopLeft) {
    Label1->setText(text);
    Label1->adjustSize();
    const int width = Label1->fontMetrics().horizontalAdvance(text) + 15;
    // The width from adjustSize stays; the height becomes 19 - 4 = 15 pixels, which from y = 2
    // leaves 2 pixels free below.
    Label1->resize(Label1->width(), LabelHeight - 4);
    setGeometry(screenTopLeft.x(), screenTopLeft.y(), width, LabelHeight);
    Bevel1->setGeometry(0, 0, width, LabelHeight);
    show();
    raise();
}

bool TFrameHelpF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Bevel1 && event->type() == QEvent::MouseButtonPress) {
        // The press already counts as the click, without waiting for the release; returning true
        // ends its handling here.
        Q_EMIT clicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace analyzer
