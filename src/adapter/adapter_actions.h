#pragma once

#include "widgets/subsystem_actions.h"

namespace analyzer {

struct AdapterContext;
class TConfig;

// The RS485 adapter configuration's part of the main window: the configuration window, created
// once with the main window, and the menu item that shows it.
class AdapterActions final : public SubsystemActions {
public:
    AdapterActions(const AdapterContext& context, MainWindowHost& host);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem86 "Режим конфигурирования ПКТ-485А"
    void MenuItem86Click();

    TConfig* Config; // parented to the main window; keeps its state between showings
};

} // namespace analyzer
