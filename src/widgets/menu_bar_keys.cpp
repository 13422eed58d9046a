#include "widgets/menu_bar_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

namespace analyzer {

namespace {

// A bar of plain items taken by F10: it holds the keyboard for the arrows and Enter, and gives it
// back to where it was once an item is chosen, on Esc, or when a click takes it elsewhere.
class PlainBarKeys final : public QObject {
public:
    explicit PlainBarKeys(QMenuBar& bar) : QObject(&bar), bar_(bar) {
        bar.installEventFilter(this);
        connect(&bar, &QMenuBar::triggered, this, [this] {
            if (taken_) {
                GiveBack();
            }
        });
    }

    void Take(QAction* first) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != &bar_) {
            previous_ = focus;
        }
        taken_ = true;
        bar_.setActiveAction(first);
        bar_.setFocus(Qt::MenuBarFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!taken_ || watched != &bar_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            GiveBack();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            taken_ = false;
            bar_.setActiveAction(nullptr);
        }
        return false;
    }

private:
    void GiveBack() {
        taken_ = false;
        bar_.setActiveAction(nullptr);
        if (previous_ != nullptr && previous_->isVisible()) {
            previous_->setFocus(Qt::MenuBarFocusReason);
        }
        previous_ = nullptr;
    }

    QMenuBar& bar_;
    QPointer<QWidget> previous_;
    bool taken_ = false;
};

} // namespace

void OpenMenuBarOnF10(QMenuBar& bar) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), &bar);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    auto* plain = new PlainBarKeys(bar);
    QObject::connect(shortcut, &QShortcut::activated, &bar, [&bar, plain] {
        for (QAction* item : bar.actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                if (item->menu() != nullptr) {
                    bar.setActiveAction(item); // the menu opens and takes the keys
                } else {
                    plain->Take(item);
                }
                return;
            }
        }
    });
}

} // namespace analyzer
