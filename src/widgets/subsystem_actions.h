#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace analyzer {

// One item of the main window's menus that a subsystem answers: the item's name in the main
// menu table ("MenuItem89") and what choosing it does.
struct MenuHandler {
    QString item;
    std::function<void()> run;
};

// A subsystem's part of the main window: the handlers of its menu items and the windows they
// open. It lives in the subsystem's folder; the main window creates it in one line, connects
// each handler to the item of that name and enables the item.
class SubsystemActions {
public:
    virtual ~SubsystemActions() = default;
    virtual std::vector<MenuHandler> Handlers() = 0;
};

} // namespace analyzer
