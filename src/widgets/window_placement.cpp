#include "widgets/window_placement.h"

#include "util/screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace analyzer {

void CentreOver(QWidget& window, const QWidget* over) {
    if (over == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    const QScreen* screen = over->screen();
    if (screen != nullptr) {
        // A fixed-size window is moved onto the screen, never shrunk.
        frame = FitFrameOnScreen(frame, screen->availableGeometry(), frame.size());
    }
    window.move(frame.topLeft());
}

} // namespace analyzer
