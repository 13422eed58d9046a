#include "widgets/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace analyzer {

void CentreOver(QWidget& window, const QWidget* over) {
    if (over == nullptr) {
        return;
    }
    const QRect main = over->frameGeometry();
    QRect placed(main.center() - window.rect().center(), window.frameGeometry().size());
    if (const QScreen* screen = over->screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(std::max(available.left(),
                                 std::min(placed.left(), available.right() - placed.width())));
        placed.moveTop(std::max(available.top(),
                                std::min(placed.top(), available.bottom() - placed.height())));
    }
    window.move(placed.topLeft());
}

} // namespace analyzer
