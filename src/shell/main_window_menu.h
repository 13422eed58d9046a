#pragma once

#include "widgets/subsystem_actions.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>

#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace analyzer {

// What an item of the main window's menus is and does besides its caption, as a bit set.
namespace MenuTrait {
constexpr unsigned SeparatorBefore = 1u << 0;
constexpr unsigned ServiceOnly = 1u << 1;     // hidden until the service access is granted
constexpr unsigned NeverShown = 1u << 2;      // hidden for good
constexpr unsigned SendsToAnalyzer = 1u << 3; // disabled while an exchange waits
constexpr unsigned Checkable = 1u << 4;
constexpr unsigned Submenu = 1u << 5; // opens the entries whose parent is its name
} // namespace MenuTrait

// One line of the menu table. Parents are the menu bar "MainMenu", the pop-up menus
// "PopupMenu1" and "PopupMenu2", and the submenus the table declares before their items.
struct MenuEntry {
    const char* parent;
    const char* name;
    const char* caption;
    const char* shortcut = "";
    unsigned traits = 0;
};

// Every menu of the main window, in the order it shows them.
std::span<const MenuEntry> MainMenuTable();

// The menus built from the table, with what follows from it: which items the service access
// reveals and which ones wait while an exchange runs. An item is enabled when a subsystem answers
// it and it is not waiting; a submenu when one of its items is.
class MainMenu {
public:
    // Builds the menu bar's menus and the pop-up menus, owned by the window; every item starts
    // disabled.
    MainMenu(QMenuBar& bar, QWidget& window);

    // An item or submenu's action by its name in the table; nullptr for an unknown name.
    QAction* Item(QAnyStringView name) const;
    // A pop-up menu or a submenu by its name; nullptr for an unknown name.
    QMenu* Menu(QAnyStringView name) const;

    // Connects a handler to its item and enables the item. An unknown item, or one answered
    // twice, is a mistake in the program: it stops at start-up, where every test sees it.
    void Wire(const MenuHandler& handler);
    // Shows the service items (the table background item stays hidden).
    void ShowServiceItems();
    // False while an exchange waits for the analyzer: the items that send to it are disabled.
    void SetAnalyzerItemsEnabled(bool enabled);

private:
    void UpdateEnabled();

    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, bool> wired_;
    bool exchangeRunning_ = false;
};

} // namespace analyzer
