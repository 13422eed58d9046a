#pragma once

#include "programming/programming_context.h"
#include "widgets/subsystem_actions.h"

namespace analyzer {

class TProg;
class Tclrinitf;

// Indicator programming's part of the main window: the programming window behind its access
// code and the reset wizard, both created once with the main window.
class ProgrammingActions final : public SubsystemActions {
public:
    ProgrammingActions(const ProgrammingContext& context, MainWindowHost& host);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem31 "Программирование ИКП"
    void MenuItem31Click();
    // MenuItem81 "Сброс инициализации ИКП"
    void MenuItem81Click();

    TProg* Prog;
    Tclrinitf* clrinitf;

private:
    ProgrammingContext context_;
};

} // namespace analyzer
