#include "adapter/adapter_actions.h"

#include "adapter/config_window.h"

namespace analyzer {

AdapterActions::AdapterActions(Session& session, QWidget* mainWindow)
    : config_(new TConfig(session, mainWindow)) {}

std::vector<MenuHandler> AdapterActions::Handlers() {
    return {{QStringLiteral("MenuItem86"), [this] {
                 MenuItem86Click();
             }}};
}

void AdapterActions::MenuItem86Click() {
    config_->ShowModal();
}

} // namespace analyzer
