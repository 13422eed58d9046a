#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;
class QPen;
class QWidget;

namespace analyzer {

class Clock;

// The clock controls use for their pressed look unless a test gives them another.
Clock& SystemControlClock();

// The controls' standard text font: Tahoma 8 (11 pixels); fontconfig maps the family.
QFont ControlFont(int pixelSize = 11, bool bold = false);

// Draws the rectangle (0, 0, width, height) as a frame with the pen, inside the rectangle: a pen
// of width w (0 counts as 1) covers the w outermost pixels on every side.
void DrawInsideFrame(QPainter& painter, int width, int height, const QPen& pen);

// Draws text whose top-left corner (not its baseline) is at topLeft, with no background.
void DrawTextTopLeft(QPainter& painter, const QPoint& topLeft, const QString& text);

// Left edge of text placed in a control: centred, right-aligned (clear of a frame whose half
// width is halfPen) or left-aligned.
enum class TextPlacement { Left, Center, Right };
int ControlTextLeft(TextPlacement placement, int width, int textWidth, int halfPen);

// Top edge of one line of text centred vertically in a control.
int ControlTextTop(int height, int textHeight);

} // namespace analyzer
