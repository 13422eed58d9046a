#pragma once

#include "widgets/subsystem_actions.h"

class QWidget;

namespace analyzer {

class Session;
class TProg;
class Tclrinitf;

// The indicator programming items of the analyzer menu and the two windows they open, created
// once with the main window.
class ProgrammingActions : public SubsystemActions {
public:
    ProgrammingActions(Session& session, QWidget* mainWindow);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem31 "Программирование ИКП"
    void MenuItem31Click();
    // MenuItem81 "Сброс инициализации ИКП"
    void MenuItem81Click();

    TProg* Prog;
    Tclrinitf* clrinitf;

private:
    Session& session_;
};

} // namespace analyzer
