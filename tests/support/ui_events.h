#pragma once

// Driving windows as a person does: real mouse and key events sent to whatever the window has at
// the point clicked, so that a frame lying on top of a button, a control outside the client area
// or a control that cannot take the keyboard fails the test that uses it.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace analyzer::test {

// The control of that object name inside the window (or the window itself), null when it has
// none.
template <typename Control = QWidget>
Control* Named(QWidget& window, const char* name) {
    if (window.objectName() == QLatin1String(name)) {
        if (auto* self = qobject_cast<Control*>(&window)) {
            return self;
        }
    }
    return window.findChild<Control*>(QLatin1String(name));
}

// A click into a window that is not the active one activates it first, as the window manager
// does; a window shown a moment ago may not have received its activation yet.
inline void ActivateForClick(QWidget& window) {
    if (window.windowType() == Qt::Popup || QApplication::activeWindow() == &window) {
        return;
    }
    window.activateWindow();
    // A window that never takes it (one blocked by a modal) still gets the click.
    (void)QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 2000);
}

// The widget a mouse event at the point (in the control's coordinates) reaches: what the
// control's window has there. A failure names what lies there instead.
inline ::testing::AssertionResult WidgetAt(QWidget& control, QPoint at, QWidget** reached) {
    QWidget* window = control.window();
    if (!control.isVisible()) {
        return ::testing::AssertionFailure()
               << control.objectName().toStdString() << " is not on the screen";
    }
    if (!control.isEnabled()) {
        return ::testing::AssertionFailure()
               << control.objectName().toStdString() << " is disabled";
    }
    const QPoint inWindow = control.mapTo(window, at);
    if (!window->rect().contains(inWindow)) {
        return ::testing::AssertionFailure()
               << control.objectName().toStdString() << " lies outside the client area at ("
               << inWindow.x() << ", " << inWindow.y() << ")";
    }
    QWidget* hit = window->childAt(inWindow);
    if (hit == nullptr) {
        hit = window;
    }
    if (hit != &control && !control.isAncestorOf(hit)) {
        return ::testing::AssertionFailure() << "a click on " << control.objectName().toStdString()
                                             << " reaches " << hit->metaObject()->className()
                                             << " \"" << hit->objectName().toStdString() << "\"";
    }
    *reached = hit;
    return ::testing::AssertionSuccess();
}

// Brings the mouse over the control at a point (its centre by default), through what the window
// has there: the widget that takes the click and the point in its coordinates.
inline ::testing::AssertionResult MoveOnto(QWidget& control, std::optional<QPoint> at,
                                           QWidget** hit, QPoint* local) {
    const QPoint point = at.value_or(control.rect().center());
    auto reached = WidgetAt(control, point, hit);
    if (!reached) {
        return reached;
    }
    ActivateForClick(*control.window());
    *local = (*hit)->mapFrom(control.window(), control.mapTo(control.window(), point));
    QTest::mouseMove(*hit, *local);
    return ::testing::AssertionSuccess();
}

// Brings the mouse over the control's centre the way the window system does: in from the
// window's corner, through the window, so that the window tells the control the mouse entered
// it (a colour-panel button takes the keyboard then, a tooltip follows).
inline ::testing::AssertionResult HoverOver(QWidget& control) {
    QWidget* hit = nullptr;
    auto reached = WidgetAt(control, control.rect().center(), &hit);
    if (!reached) {
        return reached;
    }
    QWidget* window = control.window();
    ActivateForClick(*window);
    QTest::mouseMove(window->windowHandle(), QPoint(0, 0));
    QTest::mouseMove(window->windowHandle(), control.mapTo(window, control.rect().center()));
    return ::testing::AssertionSuccess();
}

// Clicks the control at a point (its centre by default) with the mouse: a move there (a person
// passes over it), a press and a release, sent to what the window has at that point.
inline ::testing::AssertionResult ClickOn(QWidget& control, std::optional<QPoint> at = {},
                                          Qt::MouseButton button = Qt::LeftButton) {
    QWidget* hit = nullptr;
    QPoint local;
    auto moved = MoveOnto(control, at, &hit, &local);
    if (!moved) {
        return moved;
    }
    if (button != Qt::RightButton) {
        QTest::mouseClick(hit, button, {}, local);
        return ::testing::AssertionSuccess();
    }
    // The window system follows a right press with a context menu request, as X does.
    QTest::mousePress(hit, button, {}, local);
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, hit->mapToGlobal(local));
    QCoreApplication::sendEvent(hit, &request);
    QTest::mouseRelease(hit, button, {}, local);
    return ::testing::AssertionSuccess();
}

// The same for a double click: a first click, then the second that makes it double.
inline ::testing::AssertionResult DoubleClickOn(QWidget& control, std::optional<QPoint> at = {}) {
    QWidget* hit = nullptr;
    QPoint local;
    auto moved = MoveOnto(control, at, &hit, &local);
    if (!moved) {
        return moved;
    }
    QTest::mouseClick(hit, Qt::LeftButton, {}, local);
    QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
    return ::testing::AssertionSuccess();
}

// Clicks the window's control of that name at its centre.
inline ::testing::AssertionResult Click(QWidget& window, const char* name,
                                        Qt::MouseButton button = Qt::LeftButton) {
    QWidget* control = Named(window, name);
    if (control == nullptr) {
        return ::testing::AssertionFailure() << "no control named " << name;
    }
    return ClickOn(*control, {}, button);
}

// Types text key by key into the widget that has the keyboard; unlike QTest::keyClicks it types
// Cyrillic letters too.
inline void TypeKeys(QWidget& target, const QString& text) {
    for (const QChar c : text) {
        const char latin = c.toLatin1();
        if (latin != 0) {
            QTest::keyClick(&target, latin);
        } else {
            QTest::sendKeyEvent(QTest::Click, &target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Types into an edit as a person does: a click into it, Ctrl+A over what it holds, then the text
// key by key (which replaces the selection).
inline ::testing::AssertionResult TypeInto(QWidget& edit, const QString& text) {
    auto clicked = ClickOn(edit);
    if (!clicked) {
        return clicked;
    }
    QWidget* target = QApplication::focusWidget();
    const QWidget* taker = edit.focusProxy() != nullptr ? edit.focusProxy() : &edit;
    if ((taker->focusPolicy() & Qt::ClickFocus) == 0 ||
        (target != &edit && !edit.isAncestorOf(target))) {
        return ::testing::AssertionFailure()
               << "a click does not give " << edit.objectName().toStdString() << " the keyboard";
    }
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Delete);
    } else {
        TypeKeys(*target, text);
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TypeInto(QWidget& window, const char* name, const QString& text) {
    QWidget* edit = Named(window, name);
    if (edit == nullptr) {
        return ::testing::AssertionFailure() << "no control named " << name;
    }
    return TypeInto(*edit, text);
}

// A key pressed where the keyboard is now: the focused widget of the active window (or the
// active window itself), as shortcuts and default buttons see it.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::keyClick(target, key, modifiers);
}

// Shows the window and makes it the active one, so that its shortcuts answer. The offscreen
// platform does not hand the activation back when a modal window closes: a test calls this
// again then, as the window manager would have done.
inline ::testing::AssertionResult ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; })) {
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " did not become the active window";
    }
    return ::testing::AssertionSuccess();
}

// Clicks an item of a menu bar: a menu opens, an item without one is chosen.
inline ::testing::AssertionResult ClickMenuBarItem(QMenuBar& bar, QAction& item) {
    const QRect place = bar.actionGeometry(&item);
    if (place.isEmpty() || !item.isVisible()) {
        return ::testing::AssertionFailure()
               << "\"" << item.text().toStdString() << "\" is not in the menu bar";
    }
    return ClickOn(bar, place.center());
}

// Opens a menu of the menu bar with a click on its title; returns the menu that opened.
inline QMenu* OpenMenuBarMenu(QMenuBar& bar, const QString& title) {
    for (QAction* top : bar.actions()) {
        if (top->text() == title && top->menu() != nullptr) {
            if (!ClickMenuBarItem(bar, *top) || !QTest::qWaitForWindowExposed(top->menu())) {
                return nullptr;
            }
            return top->menu();
        }
    }
    return nullptr;
}

// Chooses an item of an open menu with the keyboard: Down until it is the active item, then
// Enter (or Right into a submenu, which opens it and is returned).
inline ::testing::AssertionResult ChooseByKeyboard(QMenu& menu, QAction& item) {
    if (!menu.isVisible()) {
        return ::testing::AssertionFailure() << "the menu is not open";
    }
    for (int step = 0; step <= menu.actions().size() && menu.activeAction() != &item; ++step) {
        QTest::keyClick(&menu, Qt::Key_Down);
    }
    if (menu.activeAction() != &item) {
        return ::testing::AssertionFailure()
               << "the keyboard does not reach \"" << item.text().toStdString() << "\"";
    }
    QTest::keyClick(&menu, item.menu() != nullptr ? Qt::Key_Right : Qt::Key_Return);
    return ::testing::AssertionSuccess();
}

// Chooses an item of an open menu with a click on it.
inline ::testing::AssertionResult ClickMenuItem(QMenu& menu, QAction& item) {
    if (!menu.isVisible()) {
        return ::testing::AssertionFailure() << "the menu is not open";
    }
    const QRect place = menu.actionGeometry(&item);
    if (place.isEmpty() || !item.isVisible()) {
        return ::testing::AssertionFailure()
               << "\"" << item.text().toStdString() << "\" is not in the menu";
    }
    QTest::mouseMove(&menu, place.center());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, place.center());
    return ::testing::AssertionSuccess();
}

// Chooses an entry of a combo box with the mouse: a click opens its list, a click on the entry
// chooses it.
inline ::testing::AssertionResult ChooseInCombo(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    if (index < 0) {
        return ::testing::AssertionFailure() << "no entry \"" << text.toStdString() << "\"";
    }
    // An editable box opens its list from its arrow; a click on the text only edits.
    std::optional<QPoint> at;
    if (combo.isEditable()) {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = true;
        at = combo.style()
                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo)
                 .center();
    }
    auto opened = ClickOn(combo, at);
    if (!opened) {
        return opened;
    }
    QAbstractItemView* list = combo.view();
    if (!QTest::qWaitForWindowExposed(list->window())) {
        return ::testing::AssertionFailure()
               << "the list of " << combo.objectName().toStdString() << " does not open";
    }
    const QRect entry = list->visualRect(combo.model()->index(index, 0));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    if (combo.currentIndex() != index) {
        return ::testing::AssertionFailure()
               << "the click did not choose \"" << text.toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Acts in the next modal window that opens (a message, an input box, a window opened with
// exec()) once it is on the screen, as the person would; gives up after ten seconds.
inline void OnNextModal(std::function<void(QWidget&)> act) {
    QWidget* before = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    auto* since = new QElapsedTimer;
    since->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, since, before, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool arrived = modal != nullptr && modal != before && modal->isVisible();
        if (!arrived && since->elapsed() < 10000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete since;
        if (arrived) {
            act(*modal);
        } else {
            ADD_FAILURE() << "no modal window opened";
        }
    });
    poll->start(1);
}

// Answers the next input box with a text typed into it and Enter.
inline void AnswerNextInput(const QString& text) {
    OnNextModal([text](QWidget& box) {
        auto* edit = box.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << "the window takes no text";
        EXPECT_TRUE(TypeInto(*edit, text));
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

} // namespace analyzer::test
