#include "ui/reach_check.h"

#include "analysis/lum_chart_paint_box.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>

namespace analyzer::test {

namespace {

bool Shows(const QWidget& widget, const QWidget& window) {
    return widget.window() == &window && widget.isVisible() && widget.isEnabled();
}

// The widget that takes the keyboard when this one is given it.
const QWidget* FocusTarget(const QWidget* widget) {
    while (widget != nullptr && widget->focusProxy() != nullptr) {
        widget = widget->focusProxy();
    }
    return widget;
}

// A check box answers a click on its box and caption only, not on the rest of its place.
bool CheckBoxTakesClickAt(const QWidget& widget, const QPoint& point) {
    const auto* box = qobject_cast<const QCheckBox*>(&widget);
    if (box == nullptr) {
        return true;
    }
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.icon = box->icon();
    option.iconSize = box->iconSize();
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).contains(point);
}

bool TakesTab(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.focusProxy() == nullptr;
}

} // namespace

bool IsControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const TLookControl*>(&widget) != nullptr ||
           qobject_cast<const TPanelPB*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const TLumChartPaintBox*>(&widget) != nullptr;
}

QList<QWidget*> ControlsOf(const QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (Shows(*child, window) && IsControl(*child)) {
            controls << child;
        }
    }
    return controls;
}

QString Describe(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QString windowName = window->objectName().isEmpty()
                                   ? QLatin1String(window->metaObject()->className())
                                   : window->objectName();
    const QString name =
        widget.objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget.objectName();
    return QStringLiteral("%1/%2 (%3)")
        .arg(windowName, name, QLatin1String(widget.metaObject()->className()));
}

QStringList MouseReachFaults(const QWidget& window) {
    QStringList faults;
    for (const QWidget* control : ControlsOf(window)) {
        // A display the window shows to the person only, declared so by letting the mouse through.
        if (control->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            continue;
        }
        if (control->width() <= 0 || control->height() <= 0) {
            faults << Describe(*control) + QStringLiteral(": has no size to click");
            continue;
        }
        const QPoint centre = control->mapTo(&window, control->rect().center());
        const QWidget* hit = window.childAt(centre);
        if (hit != control && (hit == nullptr || !control->isAncestorOf(hit))) {
            faults << Describe(*control) + QStringLiteral(": a click at its centre goes to ") +
                          (hit == nullptr ? QStringLiteral("the window") : Describe(*hit));
        } else if (!CheckBoxTakesClickAt(*control, control->rect().center())) {
            faults << Describe(*control) +
                          QStringLiteral(": a click at its centre misses its box and caption");
        }
    }
    return faults;
}

QStringList ClientAreaFaults(const QWidget& window) {
    QStringList faults;
    for (const QWidget* control : ControlsOf(window)) {
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(place)) {
            faults << Describe(*control) +
                          QStringLiteral(": lies at %1,%2 %3x%4, outside the client area %5x%6")
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .arg(window.width())
                              .arg(window.height());
        }
    }
    return faults;
}

QStringList TabReachFaults(QWidget& window) {
    QList<const QWidget*> wanted;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (Shows(*child, window) && TakesTab(*child)) {
            wanted << child;
        }
    }
    if (wanted.isEmpty()) {
        return {};
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != &window) {
        const_cast<QWidget*>(wanted.front())->setFocus(Qt::TabFocusReason);
        focus = QApplication::focusWidget();
    }
    if (focus == nullptr || focus->window() != &window) {
        return {Describe(window) + QStringLiteral(": the window does not take the keyboard")};
    }
    // Round the chain twice over: a control that keeps Tab to itself shows as the rest unvisited.
    QSet<const QWidget*> reached;
    for (qsizetype step = 0; step < 2 * wanted.size() + 2; ++step) {
        focus = QApplication::focusWidget();
        if (focus == nullptr) {
            break;
        }
        reached.insert(FocusTarget(focus));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QStringList faults;
    for (const QWidget* control : wanted) {
        if (!reached.contains(control)) {
            faults << Describe(*control) + QStringLiteral(": Tab never reaches it");
        }
    }
    return faults;
}

QStringList KeyFaults(QWidget& window) {
    QStringList faults;
    QMap<QString, QStringList> owners; // each key and what answers it
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (owner != nullptr && owner->window() == &window && shortcut->isEnabled()) {
            owners[shortcut->key().toString()] << Describe(*owner);
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || !action->isEnabled()) {
            continue;
        }
        // An action answers its key in the windows it is added to (a menu of this window counts;
        // the windows this one owns have keys of their own).
        bool here = false;
        for (const QObject* object : action->associatedObjects()) {
            const auto* widget = qobject_cast<const QWidget*>(object);
            // A menu, or a submenu of one, belongs to the window that opens it.
            while (qobject_cast<const QMenu*>(widget) != nullptr &&
                   widget->parentWidget() != nullptr) {
                widget = widget->parentWidget();
            }
            here = here || (widget != nullptr && widget->window() == &window);
        }
        if (here) {
            owners[action->shortcut().toString()] << action->objectName();
        }
    }
    for (auto key = owners.cbegin(); key != owners.cend(); ++key) {
        if (key.value().size() > 1) {
            faults << QStringLiteral("%1 is the key of %2").arg(key.key(), key.value().join(", "));
        }
    }
    for (const TButtonPaintBox* button : window.findChildren<TButtonPaintBox*>()) {
        if (Shows(*button, window) && button->Keys().isEmpty()) {
            faults << Describe(*button) + QStringLiteral(": no key presses it");
        }
    }
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!Shows(*bar, window) || bar->actions().isEmpty()) {
            continue;
        }
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_F10);
        if (bar->activeAction() == nullptr) {
            faults << Describe(*bar) + QStringLiteral(": F10 does not open it");
        }
        // Out of the menu again, as a person leaves it.
        for (int step = 0; step < 3 && bar->activeAction() != nullptr; ++step) {
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup != nullptr ? popup : bar, Qt::Key_Escape);
        }
    }
    return faults;
}

QStringList ReachFaults(QWidget& window) {
    return MouseReachFaults(window) + ClientAreaFaults(window) + TabReachFaults(window) +
           KeyFaults(window);
}

} // namespace analyzer::test
