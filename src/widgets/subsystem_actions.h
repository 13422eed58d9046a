#pragma once

#include <QAnyStringView>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace analyzer {

// One item of the main window's menus that a subsystem answers: the item's name in the main
// menu table ("MenuItem89") and what choosing it does.
struct MenuHandler {
    QString item;
    std::function<void()> run;
};

// What a subsystem's actions may use of the main window.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The main window: the parent of the windows a subsystem opens.
    virtual QWidget& Window() = 0;
    // A menu item by its name in the menu table ("MenuItem60"), for its check mark; nullptr for
    // an unknown name.
    virtual QAction* Item(QAnyStringView name) const = 0;
    // False while an exchange waits for the analyzer: the items that send to it are disabled.
    virtual void SetAnalyzerItemsEnabled(bool enabled) = 0;
};

// A subsystem's part of the main window: the handlers of its menu items and the windows they
// open. It lives in the subsystem's folder; the main window creates it in one line, connects
// each handler to the item of that name and enables the item. Items nobody answers stay disabled.
class SubsystemActions {
public:
    virtual ~SubsystemActions() = default;
    virtual std::vector<MenuHandler> Handlers() = 0;
};

// The handlers of an actions object's MenuItemNNClick members, each under its item's name:
//     return ClickHandlers(*this, {{"MenuItem82", &LinkActions::MenuItem82Click}, ...});
template <typename Actions>
std::vector<MenuHandler>
ClickHandlers(Actions& actions,
              std::initializer_list<std::pair<const char*, void (Actions::*)()>> items) {
    std::vector<MenuHandler> handlers;
    for (const auto& entry : items) {
        // clang 14 cannot capture a structured binding, so the member pointer is copied out
        auto click = entry.second;
        handlers.push_back({QString::fromLatin1(entry.first), [&actions, click] {
                                (actions.*click)();
                            }});
    }
    return handlers;
}

} // namespace analyzer
