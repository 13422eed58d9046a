#include "widgets/button_paint_box.h"

#include <QCursor>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <algorithm>

namespace analyzer {

TButtonPaintBox::TButtonPaintBox(QWidget* parent) : TLookControl(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TButtonPaintBox::setKeys(const QList<QKeySequence>& keys) {
    for (QShortcut* old : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    keys_ = keys;
    QStringList names;
    for (const QKeySequence& key : keys) {
        QList<QKeySequence> bound{key};
        if (key == QKeySequence(Qt::Key_Return)) {
            bound << QKeySequence(Qt::Key_Enter); // the keypad's
        }
        for (const QKeySequence& one : bound) {
            // The shortcut belongs to the button: a hidden or disabled button answers no key.
            auto* shortcut = new QShortcut(one, this);
            shortcut->setContext(Qt::WindowShortcut);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, &TButtonPaintBox::pressByKey);
        }
        names << KeyName(key);
    }
    setToolTip(names.join(QStringLiteral(" или ")));
}

void TButtonPaintBox::pressByKey() {
    if (!isEnabled() || !isVisible()) {
        return;
    }
    showPress();
    Q_EMIT clicked();
}

QString KeyName(const QKeySequence& key) {
    static const QHash<QString, QString> shown = {
        {QStringLiteral("Return"), QStringLiteral("Enter")},
        {QStringLiteral("Left"), QStringLiteral("←")},
        {QStringLiteral("Right"), QStringLiteral("→")},
        {QStringLiteral("Up"), QStringLiteral("↑")},
        {QStringLiteral("Down"), QStringLiteral("↓")},
    };
    QStringList parts = key.toString(QKeySequence::PortableText).split(QLatin1Char('+'));
    for (QString& part : parts) {
        part = shown.value(part, part);
    }
    return parts.join(QLatin1Char('+'));
}

ControlLook TButtonPaintBox::CurrentLook() const {
    if (pressing()) {
        return ControlLook::Press;
    }
    return hovered_ ? ControlLook::Enter : ControlLook::Leave;
}

QPoint TButtonPaintBox::TextPosition(ControlLook look) const {
    const QFontMetrics metrics(parametersOf(look).Font, this);
    return {
        ControlTextLeft(TextPlacement::Center, width(), metrics.horizontalAdvance(shownText()), 1),
        ControlTextTop(height(), metrics.height())};
}

void TButtonPaintBox::paintEvent(QPaintEvent* /*event*/) {
    const QString& text = textForPaint();
    const ControlLook look = CurrentLook();
    const TParameters& parameters = parametersOf(look);
    applyCursor(parameters);
    QPainter painter(this);
    const QPen pen(ToQColor(parameters.BevelColor), parameters.BevelWidth);
    if (Radius() == 0) {
        PaintControlLook(painter, *this, parameters, text, TextPosition(look));
        DrawInsideFrame(painter, width(), height(), pen);
        return;
    }
    // Rounded corners: nothing is painted outside the arcs, so the parent shows there; the frame
    // runs inside the edges.
    const qreal radius = Radius();
    const qreal penWidth = std::max(parameters.BevelWidth, 1);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(outline);
    PaintControlLook(painter, *this, parameters, text, TextPosition(look));
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen roundPen = pen;
    roundPen.setWidthF(penWidth);
    painter.setPen(roundPen);
    painter.setBrush(Qt::NoBrush);
    const qreal inner = std::max<qreal>(radius - penWidth / 2, 0);
    painter.drawRoundedRect(
        QRectF(penWidth / 2, penWidth / 2, width() - penWidth, height() - penWidth), inner, inner);
}

void TButtonPaintBox::enterEvent(QEnterEvent* event) {
    TLookControl::enterEvent(event);
    if (isEnabled()) {
        hovered_ = true;
        update();
    }
}

void TButtonPaintBox::leaveEvent(QEvent* event) {
    TLookControl::leaveEvent(event);
    if (isEnabled()) {
        hovered_ = false;
        update();
    }
}

void TButtonPaintBox::changeEvent(QEvent* event) {
    TLookControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled widget gets no leave event, so the hover look is judged anew from where the
        // pointer is when the button is enabled again.
        hovered_ = isEnabled() && rect().contains(mapFromGlobal(QCursor::pos()));
        update();
    }
}

void TButtonPaintBox::mousePressEvent(QMouseEvent* event) {
    notePress(event);
    event->accept();
    // The pointer is over the button while it presses it: the enter look follows.
    hovered_ = true;
    showPress();
}

} // namespace analyzer
