#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace analyzer::test {

// Clicks at the centre of a control as a person does: the click goes to the window at that
// point and the window decides which widget it reaches, so a frame lying over the control takes
// it. (QTest::mouseClick on the control itself would hand it to the control, whatever covers it.)
inline void ClickCentre(QWidget& control, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = control.window();
    QWindow* handle = window->windowHandle();
    const QPoint at = control.mapTo(window, control.rect().center());
    QTest::mouseMove(handle, at);
    QTest::mouseClick(handle, button, {}, at);
}

} // namespace analyzer::test
