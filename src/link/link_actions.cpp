/*
 * Connects the analyzer link to the main window in both directions. What the link wants shown goes
 * through a LinkView adapter to the port panel, the search window and the menu items; clicks on
 * three menu items come back as calls on the link. The constructor builds the search window, then
 * the view, and only then starts the link.
 */
#include "link/link_actions.h"

#include "link/analyzer_identity_commands.h"
#include "link/analyzer_link.h"
#include "link/find_port_window.h"
#include "link/link_view.h"
#include "util/operator.h"
#include "widgets/panel_pb.h"

#include <QAction>

namespace analyzer {

namespace {

// The link's view on the main window's port panel and the port search window.
class MainWindowLinkView final : public LinkView {
public:
    MainWindowLinkView(MainWindowHost& host, TPanelPB& portPanel, TFindPort& findPort)
        : host_(host), portPanel_(portPanel), findPort_(findPort) {}

    void SetPortCaption(const QString& caption) override { portPanel_.setCaption(caption); }
    void SetPortFrameColor(uint32_t color) override { portPanel_.setPenColor(color); }
    void RepaintPortPanel() override { portPanel_.repaint(); }
    void RepaintMainWindow() override { host_.Window().repaint(); }
    void SetFindPortColor(uint32_t color) override { findPort_.SetPanelColor(color); }
    void SetFindPortCaption(const QString& caption) override { findPort_.SetPanelCaption(caption); }
    void ShowFindPort() override { findPort_.ShowNow(); }
    void HideFindPort() override { findPort_.hide(); }
    void RepaintFindPort() override { findPort_.RepaintNow(); }
    // The sense is reversed: a running exchange (true) disables the items, and its end (false)
    // enables them.
    void SetExchangeRunning(bool running) override { host_.SetAnalyzerItemsEnabled(!running); }

private:
    MainWindowHost& host_;
    TPanelPB& portPanel_;
    TFindPort& findPort_;
};

} // namespace

LinkActions::LinkActions(AnalyzerLink& link, Operator& op, MainWindowHost& host,
                         TPanelPB& portPanel)
    : FindPort(new TFindPort(&host.Window())), link_(link), op_(op), host_(host),
      view_(std::make_unique<MainWindowLinkView>(host, portPanel, *FindPort)) {
    // Attach the view before Start, so that it is in place for whatever the link shows while
    // starting.
    link_.SetView(view_.get());
    link_.Start();
}

LinkActions::~LinkActions() {
    // Detach first: view_ is destroyed after this body, and the link would be left with a dangling
    // pointer.
    link_.SetView(nullptr);
}

std::vector<MenuHandler> LinkActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem82", &LinkActions::MenuItem82Click},
                                    {"MenuItem18", &LinkActions::MenuItem18Click},
                                    {"MenuItem88", &LinkActions::MenuItem88Click},
                                });
}

void LinkActions::MenuItem82Click() {
    op_.Repaint();
    ShowSoftwareVersion(link_, op_);
}

void LinkActions::MenuItem18Click() {
    op_.Repaint();
    ShowAnalyzerNumber(link_, op_);
}

void LinkActions::MenuItem88Click() {
    // The menu toggles its own check mark; the option follows it.
    link_.SetFlagOldConnect(host_.Item("MenuItem88")->isChecked());
}

} // namespace analyzer
