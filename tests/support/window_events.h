#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace analyzer::test {

// Brings the mouse over the centre of a control as a person does: it comes in from the window's
// corner, so the window tells the control the mouse entered it.
inline void HoverCentre(QWidget& control) {
    QWidget* window = control.window();
    QWindow* handle = window->windowHandle();
    QTest::mouseMove(handle, QPoint(0, 0));
    QTest::mouseMove(handle, control.mapTo(window, control.rect().center()));
}

// Clicks at the centre of a control as a person does: the click goes to the window at that
// point and the window decides which widget it reaches, so a frame lying over the control takes
// it. (QTest::mouseClick on the control itself would hand it to the control, whatever covers it.)
inline void ClickCentre(QWidget& control, Qt::MouseButton button = Qt::LeftButton) {
    HoverCentre(control);
    QWidget* window = control.window();
    QTest::mouseClick(window->windowHandle(), button, {},
                      control.mapTo(window, control.rect().center()));
}

} // namespace analyzer::test
