/*
 * Paints the device's picture into a new 112 by 150 pixmap, in layers: later shapes cover earlier
 * ones, so the order of the blocks matters. Short loops place the lamps, contacts and terminals at
 * fixed steps, pairing colours and names by index. Like other uses of QPixmap, it needs a running
 * QGuiApplication.
 */
#include "adapter/adapter_picture.h"

#include "widgets/control_painting.h"

#include <QLinearGradient>
#include <QPainter>

namespace analyzer {

QPixmap AdapterPicture() {
    constexpr int Width = 112;
    constexpr int Height = 150;
    QPixmap pixmap(Width, Height);
    // A new QPixmap has undefined contents, so it must be filled before painting; transparency
    // lets the window's colour show around the housing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The housing, lit from the top left.
    QLinearGradient housing(0, 0, Width, 0);
    housing.setColorAt(0, QColor(0xE8, 0xEA, 0xEE));
    housing.setColorAt(1, QColor(0xA8, 0xAE, 0xB8));
    p.setPen(QPen(QColor(0x40, 0x44, 0x4C), 1.5));
    p.setBrush(housing);
    p.drawRoundedRect(QRectF(10, 6, 92, 116), 8, 8);

    // The name plate.
    p.setPen(QPen(QColor(0x20, 0x30, 0x60), 1));
    p.setBrush(QColor(0x28, 0x48, 0x90));
    p.drawRoundedRect(QRectF(18, 16, 76, 22), 3, 3);
    p.setPen(Qt::white);
    p.setFont(ControlFont(12, true));
    p.drawText(QRectF(18, 16, 76, 22), Qt::AlignCenter, QStringLiteral("ПКТ-485"));

    // Power, receive and transmit lamps.
    const QColor lamps[] = {QColor(0x20, 0xC0, 0x40), QColor(0xF0, 0xB0, 0x20),
                            QColor(0xE0, 0x30, 0x30)};
    const char* const names[] = {"PWR", "RX", "TX"};
    p.setFont(ControlFont(9));
    for (int k = 0; k < 3; ++k) {
        // Lamps start at 24, 50 and 76. The caption box, 26 wide from x - 8, has its centre at x +
        // 5, the same as the lamp's.
        const qreal x = 24 + k * 26;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(lamps[k]);
        p.drawEllipse(QRectF(x, 50, 10, 10));
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QRectF(x - 8, 62, 26, 12), Qt::AlignCenter, QString::fromLatin1(names[k]));
    }

    // The connector to the analyzer.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0x60, 0x64, 0x6C));
    p.drawRoundedRect(QRectF(34, 84, 44, 14), 2, 2);
    p.setBrush(QColor(0xD0, 0xB0, 0x40));
    for (int k = 0; k < 5; ++k) {
        p.drawRect(QRectF(39 + k * 7.5, 89, 4, 4));
    }

    // The terminal block of the RS485 line: A, B and ground, with their wires.
    p.setBrush(QColor(0x30, 0x80, 0x40));
    p.drawRect(QRectF(22, 106, 68, 14));
    const char* const terminals[] = {"A", "B", "⊥"};
    const QColor wires[] = {QColor(0xE0, 0x40, 0x30), QColor(0x30, 0x60, 0xE0),
                            QColor(0x30, 0x30, 0x30)};
    for (int k = 0; k < 3; ++k) {
        const qreal x = 30 + k * 22;
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(QColor(0xC8, 0xC8, 0xC8));
        p.drawEllipse(QRectF(x - 4, 109, 8, 8));
        p.drawLine(QPointF(x - 2.5, 113), QPointF(x + 2.5, 113));
        p.setPen(QPen(wires[k], 3, Qt::SolidLine, Qt::RoundCap));
        // The offset is -6, 0 and 6, so the outer wires spread while the middle one hangs
        // straight; the captions below use the same offset.
        p.drawLine(QPointF(x, 122), QPointF(x + (k - 1) * 6, Height - 14));
        p.setPen(QColor(0x20, 0x20, 0x20));
        // The ground sign lies outside Latin-1, so these names are read as UTF-8, unlike those of
        // the lamps.
        p.drawText(QRectF(x - 8 + (k - 1) * 6, Height - 13, 16, 12), Qt::AlignCenter,
                   QString::fromUtf8(terminals[k]));
    }
    return pixmap;
}

} // namespace analyzer
