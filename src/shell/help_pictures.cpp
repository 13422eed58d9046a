/*
 * Draws the help pictures and file icons with QPainter at whatever size is asked for. The three
 * public functions each open a DesignCanvas, draw in the coordinates of its design box and take
 * the finished pixmap. Shapes are painted back to front, so the order of steps decides what covers
 * what, and pen, brush and font stay set until the next change. Pixmaps need a running
 * QGuiApplication, so call these functions after it exists.
 */
#include "shell/help_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace analyzer {

namespace {

// A transparent picture whose painter draws in a design box of the given size, scaled to fit
// the picture and centred in it.
class DesignCanvas {
public:
    // A zero or negative size is raised to 1 x 1, because a painter cannot begin on a null pixmap.
    DesignCanvas(QSize size, QSizeF design) : pixmap_(size.expandedTo(QSize(1, 1))) {
        // A new pixmap has undefined content until it is filled.
        pixmap_.fill(Qt::transparent);
        painter_.begin(&pixmap_);
        painter_.setRenderHint(QPainter::Antialiasing);
        // The smaller ratio keeps the whole box visible and undistorted. A picture of 210 x 146
        // with a box of 130 x 100 gives min(1.615, 1.46) = 1.46, and (210 - 189.8) / 2 = 10.1
        // pixels stay free on the left and right.
        const qreal scale =
            std::min(pixmap_.width() / design.width(), pixmap_.height() / design.height());
        // The shift comes before the scaling, so it is measured in pixels of the picture rather
        // than in design units.
        painter_.translate((pixmap_.width() - design.width() * scale) / 2,
                           (pixmap_.height() - design.height() * scale) / 2);
        painter_.scale(scale, scale);
    }
    QPainter& painter() { return painter_; }
    QPixmap take() {
        // Painting must end before the pixmap is handed out; nothing can be drawn on the canvas
        // after this.
        painter_.end();
        return pixmap_;
    }

private:
    // Declared before the painter and so destroyed after it: a painter must not outlive the pixmap
    // it draws on.
    QPixmap pixmap_;
    QPainter painter_;
};

// The gradient runs between fixed points of the box, not of the shape later filled with it, so
// pass the box that is to be painted. Beyond those points the end colours continue.
QLinearGradient VerticalGradient(const QRectF& box, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QLinearGradient HorizontalGradient(const QRectF& box, const QColor& left, const QColor& right) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    return gradient;
}

// A steel pipe lying across the box, lit from above.
void PaintPipe(QPainter& p, const QRectF& box) {
    QLinearGradient steel(box.topLeft(), box.bottomLeft());
    steel.setColorAt(0, QColor(70, 80, 95));
    steel.setColorAt(0.3, QColor(205, 212, 222));
    steel.setColorAt(0.55, QColor(140, 150, 165));
    steel.setColorAt(1, QColor(45, 52, 62));
    p.setPen(QPen(QColor(35, 40, 50), 1));
    p.setBrush(steel);
    p.drawRect(box);
    // The cut end shows the wall.
    const QRectF end(box.right() - box.height() * 0.35, box.top(), box.height() * 0.7,
                     box.height());
    // The ellipse is centred on the right edge and reaches past the box by 0.35 of its height. For
    // the indicator's pipe, 34 high with its right edge at 116, it spans 104.1 to 127.9 and still
    // fits the design width of 130.
    p.setBrush(QColor(150, 158, 170));
    p.drawEllipse(end);
    p.setBrush(QColor(40, 44, 52));
    p.drawEllipse(end.adjusted(end.width() * 0.18, end.height() * 0.12, -end.width() * 0.18,
                               -end.height() * 0.12));
}

void PaintAnalyzerIn(QPainter& p) {
    // Design box 60 x 100: the cable and probe on top, the body below.
    QPainterPath cable;
    cable.moveTo(30, 22);
    cable.cubicTo(30, 8, 50, 14, 52, 4);
    p.setPen(QPen(QColor(30, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    // A path is filled as if it were closed, so without this a leftover brush would fill the curve
    // of the cable.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.setPen(QPen(QColor(90, 60, 10), 0.8));
    p.setBrush(QColor(225, 170, 40));
    // Painted after the cable to cover its end at (52, 4).
    p.drawEllipse(QRectF(48, 0.5, 8, 6));

    const QRectF body(6, 20, 48, 78);
    p.setPen(QPen(QColor(20, 35, 70), 1.2));
    // The body starts at y = 20 and hides the cable's first point at y = 22, so the cable seems to
    // come out of the top.
    p.setBrush(HorizontalGradient(body, QColor(40, 70, 140), QColor(20, 40, 95)));
    p.drawRoundedRect(body, 7, 7);
    p.setPen(Qt::NoPen);
    // With an alpha of 40 out of 255 this strip just lightens the left side of the body.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(9, 23, 18, 72), 5, 5);

    // The display with two lines of text.
    const QRectF display(12, 28, 36, 22);
    p.setPen(QPen(QColor(10, 20, 10), 1));
    p.setBrush(VerticalGradient(display, QColor(170, 225, 150), QColor(110, 180, 95)));
    p.drawRoundedRect(display, 2, 2);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // The size is in design units and grows with the painter's scale: at 1.46 the letters are set
    // about 8.8 pixels high.
    font.setPixelSize(6);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 50, 20));
    p.drawText(QRectF(13, 30, 34, 9), Qt::AlignCenter, QStringLiteral("АИКП"));
    p.drawText(QRectF(13, 39, 34, 9), Qt::AlignCenter, QStringLiteral("012345"));

    // The keypad.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Columns start at 14, 25.5 and 37, rows at 56, 67 and 78; the last row ends at 85.5,
            // clear of the red button at 89.
            const QRectF key(14 + column * 11.5, 56 + row * 11, 9, 7.5);
            p.setPen(QPen(QColor(15, 15, 20), 0.6));
            p.setBrush(VerticalGradient(key, QColor(235, 235, 240), QColor(160, 165, 175)));
            p.drawRoundedRect(key, 1.8, 1.8);
        }
    }
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QRectF(26.5, 89, 7, 5));
}

void PaintIndicatorIn(QPainter& p) {
    // Design box 130 x 100: the pipe across the lower half, the indicator on it.
    PaintPipe(p, QRectF(4, 58, 112, 34));

    // The indicator's housing with the element package cut open.
    const QRectF housing(34, 16, 46, 44);
    // The housing ends at y = 60 and the pipe starts at 58, so painting it later makes it overlap
    // the pipe by 2 units.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(HorizontalGradient(housing, QColor(230, 230, 225), QColor(165, 168, 160)));
    p.drawRoundedRect(housing, 4, 4);

    // Elements: the lower ones (next to the pipe) corroded through, the upper ones intact.
    const int elements = 8;
    const int corroded = 3;
    for (int i = 0; i < elements; ++i) {
        // Layers are stacked upwards from y = 52 to 22.6. A step of 4.2 with a height of 3.2
        // leaves a gap of 1, and layers 0 to 2 get the red colour.
        const QRectF layer(40, 52 - i * 4.2, 34, 3.2);
        const bool through = i < corroded;
        p.setPen(Qt::NoPen);
        p.setBrush(through ? QColor(200, 45, 35) : QColor(40, 150, 60));
        p.drawRect(layer);
    }
    // The indicator's memory and its contact.
    p.setPen(QPen(QColor(30, 30, 30), 0.8));
    p.setBrush(QColor(35, 35, 40));
    p.drawRect(QRectF(48, 20, 18, 6));
    p.setBrush(QColor(225, 170, 40));
    p.drawEllipse(QRectF(74, 19, 8, 8));
    p.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lead;
    // The lead starts at the right edge of the contact, whose ellipse ends at x = 82 with its
    // middle at y = 23.
    lead.moveTo(82, 23);
    lead.cubicTo(100, 18, 108, 6, 124, 6);
    p.drawPath(lead);
}

void PaintDocument(QPainter& p, const QColor& paper) {
    QPainterPath sheet;
    sheet.moveTo(4, 1);
    sheet.lineTo(13, 1);
    sheet.lineTo(17, 5);
    sheet.lineTo(17, 19);
    sheet.lineTo(4, 19);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(120, 120, 140), 1));
    // Draws lines at y = 8, 11 and 14; the space above stays free for the mark of the Settings
    // icon at y = 5.
    for (int y = 8; y <= 16; y += 3) {
        p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
    }
}

void PaintDrum(QPainter& p, const QColor& body, const QColor& top) {
    const QRectF side(3, 4, 14, 13);
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(HorizontalGradient(side, body.lighter(130), body.darker(120)));
    p.drawRect(side);
    p.drawEllipse(QRectF(3, 14, 14, 5));
    // This rectangle without an outline covers the upper arc of the bottom ellipse, so that only
    // its lower rim shows. The lid drawn last hides the upper edge of the side.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3.5, 4, 13, 12.5));
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(top);
    p.drawEllipse(QRectF(3, 1.5, 14, 5));
}

} // namespace

QPixmap AnalyzerPicture(QSize size) {
    DesignCanvas canvas(size, QSizeF(60, 100));
    PaintAnalyzerIn(canvas.painter());
    return canvas.take();
}

QPixmap IndicatorPicture(QSize size) {
    DesignCanvas canvas(size, QSizeF(130, 100));
    PaintIndicatorIn(canvas.painter());
    return canvas.take();
}

QPixmap FileIconPicture(FileIcon icon, int size) {
    DesignCanvas canvas(QSize(size, size), QSizeF(20, 20));
    QPainter& p = canvas.painter();
    // There is no default branch: a new FileIcon value without a case here would give an empty,
    // transparent picture.
    switch (icon) {
    case FileIcon::Program: {
        const QRectF body(5, 2, 10, 16);
        p.setPen(QPen(QColor(20, 35, 70), 1));
        p.setBrush(HorizontalGradient(body, QColor(50, 85, 160), QColor(20, 40, 95)));
        p.drawRoundedRect(body, 2, 2);
        p.setBrush(QColor(150, 210, 130));
        p.drawRect(QRectF(6.5, 4, 7, 5));
        break;
    }
    case FileIcon::Help: {
        const QRectF disc(1.5, 1.5, 17, 17);
        p.setPen(QPen(QColor(20, 60, 150), 1));
        p.setBrush(VerticalGradient(disc, QColor(120, 170, 255), QColor(25, 70, 180)));
        p.drawEllipse(disc);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case FileIcon::Settings:
        PaintDocument(p, QColor(255, 250, 220));
        p.setPen(QPen(QColor(200, 90, 20), 1.6));
        p.drawLine(QPointF(6.5, 5), QPointF(10, 5));
        break;
    case FileIcon::Database:
        PaintDrum(p, QColor(60, 140, 200), QColor(150, 205, 240));
        break;
    case FileIcon::Archive:
        PaintDrum(p, QColor(150, 120, 60), QColor(215, 190, 130));
        break;
    }
    return canvas.take();
}

} // namespace analyzer
