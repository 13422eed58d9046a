#pragma once

#include <QMargins>
#include <QPoint>

class QScreen;
class QWidget;

namespace analyzer {

// Moves a window of fixed size so that its frame stands centred over another (the main window),
// all of it on that window's screen even when the other is smaller or near an edge.
void CentreOver(QWidget& window, const QWidget* over);

// The same over the available area of a screen (the primary one when none is given).
void CentreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// Puts a window's frame with its top-left corner at a point of the screen.
//
// The window manager tells a window its frame only once the window is on the screen. A frame
// position given before that (QWidget::move) is taken for the inside by the manager, so a window
// would open a title bar's height higher the first time than every later time. The window's place
// is given as its inside instead, with the frame the manager drew last around this window, or,
// before its first show, around another window of the program.
void PlaceFrameAt(QWidget& window, QPoint frameTopLeft);

// The frame around a window's inside as the window manager draws it (see PlaceFrameAt); none
// where no window of the program has been on the screen yet.
QMargins ExpectedFrameMargins(const QWidget& window);

} // namespace analyzer
