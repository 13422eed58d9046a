/*
 * Measures and draws the text and frames of painted controls, and supplies their default font and
 * clock. ControlTextLeft and ControlTextTop give a top left corner, which DrawTextTopLeft turns
 * into the baseline that Qt draws from.
 */
#include "widgets/control_painting.h"

#include "util/clock.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace analyzer {

Clock& SystemControlClock() {
    // Made on the first call and kept until the program ends, so controls can hold its address.
    static SystemClock clock;
    return clock;
}

QFont ControlFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void DrawInsideFrame(QPainter& painter, int width, int height, const QPen& pen) {
    const int penWidth = std::max(pen.width(), 1);
    if (width <= 0 || height <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen inside = pen;
    inside.setWidth(penWidth);
    inside.setCosmetic(false);
    inside.setJoinStyle(Qt::MiterJoin);
    painter.setPen(inside);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path: half a pen in from the edges keeps it all inside.
    const qreal half = penWidth / 2.0;
    // With width 100 and a 3 pixel pen the path runs from 1.5 to 98.5, so the pen covers 0 to 3
    // and 97 to 100.
    painter.drawRect(QRectF(half, half, width - penWidth, height - penWidth));
    painter.restore();
}

void DrawTextTopLeft(QPainter& painter, const QPoint& topLeft, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

int ControlTextLeft(TextPlacement placement, int width, int textWidth, int halfPen) {
    switch (placement) {
    case TextPlacement::Left:
        return halfPen + 1;
    case TextPlacement::Right:
        return width - textWidth - halfPen - 1;
    case TextPlacement::Center:
        break;
    }
    // Text wider than the control gets a negative left edge and is cut on both sides.
    return (width - textWidth) / 2;
}

int ControlTextTop(int height, int textHeight) {
    return (height - textHeight) / 2;
}

} // namespace analyzer
