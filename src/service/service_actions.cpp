#include "service/service_actions.h"

#include "service/chip_type_window.h"
#include "service/factory_setup.h"
#include "service/factory_setup_window.h"
#include "service/memory_clear.h"
#include "service/service_access.h"
#include "service/service_context.h"
#include "service/service_info_window.h"
#include "service/settings_commands.h"

#include <QCheckBox>
#include <QTimer>

namespace analyzer {

// The factory set-up's view: its progress window beside the main window and the chip question.
class ServiceActions::SetupWindows final : public FactorySetupView {
public:
    SetupWindows(TFSetup& progress, TForm2& chipType, QWidget& mainWindow)
        : progress_(progress), chipType_(chipType), mainWindow_(mainWindow) {}

    // The array counts from 0 and the steps from 1, so index 7 is the box of step 8.
    void ShowChipTypeStep(bool shown) override { progress_.CheckBoxes[7]->setVisible(shown); }
    void ClearSteps() override { progress_.ClearTicks(); }
    void ShowProgress() override {
        // The main window's frame is read at each showing, so the progress window follows wherever
        // the main window has been moved. The direct repaint is needed because the set-up then
        // keeps the event loop waiting.
        progress_.PlaceBeside(mainWindow_.window()->frameGeometry());
        progress_.show();
        progress_.RepaintNow();
    }
    // The cast passes the enumerator's number straight on, so the FactoryStep values have to stay
    // equal to the step numbers 1 to 8 that Tick takes.
    void TickStep(FactoryStep step) override { progress_.Tick(static_cast<int>(step)); }
    void RepaintProgress() override { progress_.RepaintNow(); }
    void HideProgress() override { progress_.hide(); }
    QString ChooseChipType() override { return chipType_.ChooseChipType(); }

private:
    TFSetup& progress_;
    TForm2& chipType_;
    QWidget& mainWindow_;
};

ServiceActions::ServiceActions(const ServiceContext& context, MainWindowHost& host)
    : ServInfo2(new TServInfo2(&host.Window())), FSetup(new TFSetup(&host.Window())),
      Form2(new TForm2(&host.Window())), SetupWatch(new QTimer(&host.Window())), context_(context),
      setupWindows_(std::make_unique<SetupWindows>(*FSetup, *Form2, host.Window())) {
    SetupWatch->setInterval(1000);
    QObject::connect(SetupWatch, &QTimer::timeout, FSetup, [this] { Timer2Timer(); });
    SetupWatch->start();
}

// Defined here because SetupWindows is complete only in this file, and unique_ptr needs the
// complete type to delete it.
ServiceActions::~ServiceActions() = default;

std::vector<MenuHandler> ServiceActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem84", &ServiceActions::MenuItem84Click},
                                    {"MenuItem26", &ServiceActions::MenuItem26Click},
                                    {"MenuItem30", &ServiceActions::MenuItem30Click},
                                    {"MenuItem19", &ServiceActions::MenuItem19Click},
                                    {"MenuItem20", &ServiceActions::MenuItem20Click},
                                    {"MenuItem27", &ServiceActions::MenuItem27Click},
                                    {"MenuItem28", &ServiceActions::MenuItem28Click},
                                    {"MenuItem72", &ServiceActions::MenuItem72Click},
                                    {"MenuItem73", &ServiceActions::MenuItem73Click},
                                    {"MenuItem74", &ServiceActions::MenuItem74Click},
                                    {"MenuItem77", &ServiceActions::MenuItem77Click},
                                    {"MenuItem78", &ServiceActions::MenuItem78Click},
                                    {"MenuItem79", &ServiceActions::MenuItem79Click},
                                    {"MenuItem29", &ServiceActions::MenuItem29Click},
                                    {"MenuItem80", &ServiceActions::MenuItem80Click},
                                    {"MenuItem25", &ServiceActions::MenuItem25Click},
                                });
}

void ServiceActions::Timer2Timer() {
    if (FactoryProgressShouldHide(context_, FSetup->isActiveWindow())) {
        FSetup->hide();
    }
}

void ServiceActions::MenuItem84Click() {
    if (ReadServiceInformation(context_, list_)) {
        ServInfo2->ShowList(list_);
        ServInfo2->Open();
    }
}

void ServiceActions::MenuItem26Click() {
    SetAnalyzerClock(context_);
}

void ServiceActions::MenuItem30Click() {
    WriteAnalyzerNumber(context_);
}

void ServiceActions::MenuItem19Click() {
    ShowReferenceVoltage(context_);
}

void ServiceActions::MenuItem20Click() {
    ShowClockCorrection(context_);
}

void ServiceActions::MenuItem27Click() {
    AskAndSetClockCorrection(context_);
}

void ServiceActions::MenuItem28Click() {
    AskAndSetReferenceVoltage(context_);
}

void ServiceActions::MenuItem72Click() {
    SetVirtualSpeedMode(context_, true);
}

void ServiceActions::MenuItem73Click() {
    SetVirtualSpeedMode(context_, false);
}

void ServiceActions::MenuItem74Click() {
    CheckVirtualSpeedMode(context_);
}

void ServiceActions::MenuItem77Click() {
    SetClockChipDisplayMode(context_, true);
}

void ServiceActions::MenuItem78Click() {
    SetClockChipDisplayMode(context_, false);
}

void ServiceActions::MenuItem79Click() {
    CheckClockChipDisplayMode(context_);
}

void ServiceActions::MenuItem29Click() {
    AskServiceAccessCode(context_);
}

void ServiceActions::MenuItem80Click() {
    RunFactorySetup(context_, *setupWindows_);
}

void ServiceActions::MenuItem25Click() {
    ClearAnalyzerMemory(context_);
}

} // namespace analyzer
