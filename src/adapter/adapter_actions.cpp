#include "adapter/adapter_actions.h"

#include "adapter/config_window.h"

namespace analyzer {

AdapterActions::AdapterActions(const AdapterContext& context, MainWindowHost& host)
    : Config(new TConfig(context, &host.Window())) {}

std::vector<MenuHandler> AdapterActions::Handlers() {
    return ClickHandlers(*this, {{"MenuItem86", &AdapterActions::MenuItem86Click}});
}

void AdapterActions::MenuItem86Click() {
    Config->ShowModal();
}

} // namespace analyzer
