/*
 * Ties the analyzer link and the main window together in both directions. The link reports through
 * MainWindowLinkView, which passes the calls on to the port panel, the port search window or the
 * main window. The other way round, the menu slots and the watchdog timer call the link held in
 * the session. While an exchange runs, the items that send to the analyzer are disabled, and
 * afterwards they get back the state they had before.
 */
#include "shell/main_window.h"

#include "link/analyzer_identity_commands.h"
#include "link/find_port_window.h"
#include "link/link_view.h"
#include "shell/ports_list_window.h"
#include "widgets/panel_pb.h"

#include <QAction>

namespace analyzer {

namespace {

// The link's view on the main window's port panel and the port search window.
class MainWindowLinkView final : public LinkView {
public:
    // The view holds references and owns none of the widgets, so they must outlive it.
    MainWindowLinkView(TMain& window, TPanelPB& portPanel, TFindPort& findPort,
                       std::function<void(bool)> exchangeRunning)
        : window_(window), portPanel_(portPanel), findPort_(findPort),
          exchangeRunning_(std::move(exchangeRunning)) {}

    void SetPortCaption(const QString& caption) override { portPanel_.setCaption(caption); }
    void SetPortFrameColor(uint32_t color) override { portPanel_.setPenColor(color); }
    void RepaintPortPanel() override { portPanel_.repaint(); }
    void RepaintMainWindow() override { window_.repaint(); }
    void SetFindPortColor(uint32_t color) override { findPort_.SetPanelColor(color); }
    void SetFindPortCaption(const QString& caption) override { findPort_.SetPanelCaption(caption); }
    void ShowFindPort() override { findPort_.ShowNow(); }
    void HideFindPort() override { findPort_.hide(); }
    void RepaintFindPort() override { findPort_.RepaintNow(); }
    void SetExchangeRunning(bool running) override { exchangeRunning_(running); }

private:
    TMain& window_;
    TPanelPB& portPanel_;
    TFindPort& findPort_;
    std::function<void(bool)> exchangeRunning_;
};

} // namespace

// The analyzer link's menu items, the port panel and the watchdog.
void TMain::SetupLink() {
    FindPort = new TFindPort(this);
    Form1 = new TForm1(this);
    // The callback turns the meaning round: an exchange that is running means the items are not
    // enabled.
    linkView_ = std::make_unique<MainWindowLinkView>(
        *this, *PanelPB1, *FindPort, [this](bool running) { SetAnalyzerItemsEnabled(!running); });
    // The link gets a bare pointer while linkView_ keeps the ownership. The view is set before
    // Start() so that anything reported from there on has somewhere to appear.
    session_.link.SetView(linkView_.get());
    session_.link.Start();

    const std::pair<QAction*, void (TMain::*)()> items[] = {
        {MenuItem23, &TMain::MenuItem23Click},
        {MenuItem82, &TMain::MenuItem82Click},
        {MenuItem18, &TMain::MenuItem18Click},
        {MenuItem88, &TMain::MenuItem88Click},
    };
    for (const auto& [action, handler] : items) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    }
}

void TMain::CloseLinkOnExit() {
    session_.link.ClosePort();
}

// One watchdog step per timer tick; the pace is set by the timer, not here.
void TMain::Timer3Timer() {
    session_.link.WatchdogStep();
}

void TMain::MenuItem23Click() {
    Form1->ShowPorts(session_.link.Port);
    Form1->exec();
}

void TMain::MenuItem82Click() {
    Repaint();
    ShowSoftwareVersion(session_.link, *this);
}

void TMain::MenuItem18Click() {
    Repaint();
    ShowAnalyzerNumber(session_.link, *this);
}

void TMain::MenuItem88Click() {
    // The item has already toggled when triggered arrives, so isChecked() is the newly chosen
    // state.
    session_.link.SetFlagOldConnect(MenuItem88->isChecked());
}

// Disabling records the state of each item first and enabling restores it. MenuItem56, disabled in
// SetupDatabase, is recorded as false and so stays disabled after the exchange. The calls must
// alternate: a second disable in a row would record the items as disabled and lose their real
// state.
void TMain::SetAnalyzerItemsEnabled(bool enabled) {
    if (!enabled) {
        // Everything that sends to the analyzer, in the menus and the table's pop-ups.
        analyzerItemsState_.clear();
        for (QAction* item :
             {MenuItem21, MenuItem24, MenuItem84, MenuItem89, MenuItem82, MenuItem26,
              MenuItem18, MenuItem33, MenuItem32, MenuItem25, MenuItem80, MenuItem30,
              MenuItem19, MenuItem20, MenuItem27, MenuItem28, MenuItem72, MenuItem73,
              MenuItem74, MenuItem77, MenuItem78, MenuItem79, MenuItem31, MenuItem81,
              MenuItem86, MenuItem9,  MenuItem56, MenuItem62, MenuItem63}) {
            analyzerItemsState_.emplace_back(item, item->isEnabled());
            item->setEnabled(false);
        }
        return;
    }
    for (const auto& [item, wasEnabled] : analyzerItemsState_) {
        item->setEnabled(wasEnabled);
    }
    // With the list empty, another enable changes nothing and cannot bring back an outdated state.
    analyzerItemsState_.clear();
}

} // namespace analyzer
