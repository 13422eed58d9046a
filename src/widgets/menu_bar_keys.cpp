#include "widgets/menu_bar_keys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

namespace analyzer {

void OpenMenuBarOnF10(QMenuBar& bar) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), &bar);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &bar, [&bar] {
        for (QAction* item : bar.actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                bar.setActiveAction(item);
                return;
            }
        }
    });
}

} // namespace analyzer
