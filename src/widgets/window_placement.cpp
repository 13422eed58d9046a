#include "widgets/window_placement.h"

#include "util/screen_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace analyzer {

namespace {

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

void CentreFrameIn(QWidget& window, const QPoint& centre, const QScreen* screen) {
    // Without the bottom edge: a window manager may give a window that cannot be resized a
    // thinner one than the window whose frame stood in before the first show, and the window
    // would open a pixel or two off its later place.
    QMargins margins = ExpectedFrameMargins(window);
    margins.setBottom(0);
    QRect frame = QRect(QPoint(0, 0), window.size()).marginsAdded(margins);
    frame.moveCenter(centre);
    if (screen != nullptr) {
        // A fixed-size window is moved onto the screen, never shrunk.
        frame = FitFrameOnScreen(frame, screen->availableGeometry(), frame.size());
    }
    PlaceFrameAt(window, frame.topLeft());
}

} // namespace

QMargins ExpectedFrameMargins(const QWidget& window) {
    const QMargins own = FrameMargins(window);
    if (!own.isNull()) {
        return own;
    }
    // Not on the screen yet: the same window manager draws the same frame around another window.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->windowType() != Qt::Popup &&
            other->windowType() != Qt::ToolTip) {
            const QMargins theirs = FrameMargins(*other);
            if (!theirs.isNull()) {
                return theirs;
            }
        }
    }
    return {};
}

void PlaceFrameAt(QWidget& window, QPoint frameTopLeft) {
    const QMargins margins = ExpectedFrameMargins(window);
    window.setGeometry(QRect(frameTopLeft + QPoint(margins.left(), margins.top()), window.size()));
}

void CentreOver(QWidget& window, const QWidget* over) {
    if (over == nullptr) {
        return;
    }
    CentreFrameIn(window, over->frameGeometry().center(), over->screen());
}

void CentreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        CentreFrameIn(window, screen->availableGeometry().center(), screen);
    }
}

} // namespace analyzer
