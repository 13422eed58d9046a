/*
 * Paints the sign of a message in code on a transparent pixmap. The entry point hands one painter
 * to the function of the chosen set, which switches on the kind of message, draws a background
 * shape and then puts a glyph or a cross on top. The disc and cross helpers leave their pen and
 * brush set on that shared painter, so the order of calls matters.
 */
#include "shell/message_pictures.h"

#include "util/operator.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace analyzer {

namespace {

// Side of the square picture. The triangle, tiles, glyph heights and cross sizes below are
// literals chosen within 48, so changing this alone would resize only part of the drawing.
constexpr int kSize = 48;

// A glyph ("i", "?", "!") centred in a box, drawn as a path so it keeps its shape at any font.
void DrawGlyph(QPainter& painter, const QRectF& box, const QString& glyph, const QColor& color,
               qreal pixelHeight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(pixelHeight));
    QPainterPath path;
    path.addText(0, 0, font, glyph);
    // Text added at (0, 0) stands on the baseline, mostly above it. Moving the outline's own
    // bounding box onto the centre cancels that offset and the glyph's uneven side spacing.
    const QRectF bounds = path.boundingRect();
    path.translate(box.center() - bounds.center());
    painter.fillPath(path, color);
}

void DrawCross(QPainter& painter, const QPointF& centre, qreal half, qreal width,
               const QColor& color) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

// A glossy disc: light from the top left, a darker rim.
void DrawDisc(QPainter& painter, const QRectF& box, const QColor& light, const QColor& dark) {
    // For the 48 pixel box the light spot is at (16.8, 14.4) and the radius is 36. The far edge of
    // the disc is 12 + 23 = 35 away, so the dark colour is almost fully reached at the lower
    // right.
    QRadialGradient fill(box.topLeft() + QPointF(box.width() * 0.35, box.height() * 0.3),
                         box.width() * 0.75);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setPen(QPen(dark.darker(130), 1.5));
    painter.setBrush(fill);
    // Half of the 1.5 wide rim falls outside the ellipse; without the inset of 1 the picture's
    // edge would cut it off.
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
}

// First set: round glossy signs filling the picture; the warning is a yellow triangle.
void PaintFirstSet(QPainter& painter, DialogType type) {
    const QRectF box(0, 0, kSize, kSize);
    switch (type) {
    case DialogType::Information:
        DrawDisc(painter, box, QColor(120, 170, 255), QColor(20, 60, 170));
        DrawGlyph(painter, box, QStringLiteral("i"), Qt::white, 34);
        break;
    case DialogType::Confirmation:
        DrawDisc(painter, box, QColor(130, 220, 130), QColor(20, 120, 40));
        DrawGlyph(painter, box, QStringLiteral("?"), Qt::white, 34);
        break;
    case DialogType::Warning: {
        const QPolygonF triangle({QPointF(24, 2), QPointF(46, 44), QPointF(2, 44)});
        QLinearGradient fill(0, 0, 0, kSize);
        fill.setColorAt(0, QColor(255, 240, 120));
        fill.setColorAt(1, QColor(240, 180, 0));
        painter.setPen(QPen(QColor(90, 60, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(fill);
        painter.drawPolygon(triangle);
        // This box is centred at y = 28, below the picture's middle, because the triangle is wide
        // only towards its base.
        DrawGlyph(painter, QRectF(0, 12, kSize, 32), QStringLiteral("!"), Qt::black, 26);
        break;
    }
    case DialogType::Error:
        DrawDisc(painter, box, QColor(255, 120, 110), QColor(170, 10, 10));
        DrawCross(painter, box.center(), 10, 6, Qt::white);
        break;
    default:
        break;
    }
}

// Second set: flat, smaller signs on rounded tiles, an octagon for errors.
void PaintSecondSet(QPainter& painter, DialogType type) {
    const QRectF tile(2, 2, 40, 40);
    // The shapes of this set have no outline. The cross sets a pen of its own, so it has to come
    // after the octagon.
    painter.setPen(Qt::NoPen);
    switch (type) {
    case DialogType::Information:
        painter.setBrush(QColor(0, 120, 180));
        painter.drawRoundedRect(tile, 8, 8);
        DrawGlyph(painter, tile, QStringLiteral("i"), Qt::white, 30);
        break;
    case DialogType::Confirmation: {
        // A speech bubble.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2, 2, 38, 30), 8, 8);
        bubble.moveTo(10, 30);
        bubble.lineTo(8, 40);
        bubble.lineTo(20, 31);
        bubble.closeSubpath();
        painter.setBrush(QColor(60, 150, 60));
        painter.drawPath(bubble.simplified());
        // Centred in the bubble's body alone, so the tail does not pull the glyph down.
        DrawGlyph(painter, QRectF(2, 2, 38, 30), QStringLiteral("?"), Qt::white, 26);
        break;
    }
    case DialogType::Warning: {
        const QPolygonF diamond({QPointF(22, 1), QPointF(43, 22), QPointF(22, 43), QPointF(1, 22)});
        painter.setBrush(QColor(245, 150, 0));
        painter.drawPolygon(diamond);
        DrawGlyph(painter, QRectF(1, 1, 42, 42), QStringLiteral("!"), Qt::white, 26);
        break;
    }
    case DialogType::Error: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting half a step round gives flat sides at the top, bottom, left and right:
            // corners 1 and 2, at 67.5 and 112.5 degrees, are about (30, 41.4) and (14, 41.4).
            const double angle = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
            octagon << QPointF(22 + 21 * std::cos(angle), 22 + 21 * std::sin(angle));
        }
        painter.setBrush(QColor(200, 30, 30));
        painter.drawPolygon(octagon);
        DrawCross(painter, QPointF(22, 22), 8, 5, Qt::white);
        break;
    }
    default:
        break;
    }
}

} // namespace

QPixmap MessagePicture(int set, DialogType type) {
    QPixmap picture(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared even when nothing is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (set == 1) {
        PaintFirstSet(painter, type);
    } else if (set == 2) {
        PaintSecondSet(painter, type);
    }
    return picture;
}

} // namespace analyzer
