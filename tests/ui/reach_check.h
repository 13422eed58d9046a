#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace analyzer::test {

// What a person meets in a shown window: the controls to click and to type into, and whether
// the mouse and the keyboard reach each of them. Each check returns one line per fault, empty
// when the window is sound.

// A control a person works with: buttons, colour panels and paint-box buttons, status panels,
// edits and memos, check boxes, combo boxes, grids and list boxes, scroll bars and track bars,
// the chart.
bool IsControl(const QWidget& widget);

// The visible, enabled controls of the window itself (not of the windows it owns).
QList<QWidget*> ControlsOf(const QWidget& window);

// "TProg/LumColorPanel3 (analyzer::TLumColorPanel)": enough to find the control in the code.
QString Describe(const QWidget& widget);

// A click at a control's centre must reach that control (or a part of it): no frame, label or
// panel may lie on top of it. This is the window's own answer, `childAt`, which also routes the
// mouse. A control that lets the mouse through on purpose (a display, such as the ticks of the
// set-up's progress) is left out.
QStringList MouseReachFaults(const QWidget& window);

// Every control lies wholly inside the window's client area, none of it cut off or outside.
QStringList ClientAreaFaults(const QWidget& window);

// Tab, pressed as a person presses it, visits every control that takes the keyboard focus; the
// window must be shown and active. No control may keep Tab to itself.
QStringList TabReachFaults(QWidget& window);

// What takes no keyboard focus is reached by keys the window answers: every paint-box button has
// one, a menu bar opens on F10 (pressed as a person presses it; the window must be shown and
// active), and no key is given to two things of one window.
QStringList KeyFaults(QWidget& window);

// All four, for a shown and active window.
QStringList ReachFaults(QWidget& window);

} // namespace analyzer::test
