#pragma once

#include "widgets/subsystem_actions.h"

#include <memory>

namespace analyzer {

class AnalyzerLink;
class LinkView;
class Operator;
class TFindPort;
class TPanelPB;

// The analyzer link's part of the main window: its menu items, the port panel PanelPB1 and the
// port search window.
class LinkActions final : public SubsystemActions {
public:
    LinkActions(AnalyzerLink& link, Operator& op, MainWindowHost& host, TPanelPB& portPanel);
    ~LinkActions() override;

    std::vector<MenuHandler> Handlers() override;

    // MenuItem82 "Номер версии ПО"
    void MenuItem82Click();
    // MenuItem18 "Считать номер анализатора"
    void MenuItem18Click();
    // MenuItem88 "Старый протокол обмена"
    void MenuItem88Click();

    TFindPort* FindPort; // shown by the port search

private:
    AnalyzerLink& link_;
    Operator& op_;
    MainWindowHost& host_;
    std::unique_ptr<LinkView> view_;
};

} // namespace analyzer
