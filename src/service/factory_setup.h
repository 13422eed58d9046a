#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace analyzer {

struct ServiceContext;

// The steps the factory set-up ticks off in its progress window, in order.
enum class FactoryStep {
    SerialNumber = 1,
    ManufactureDate,
    ReferenceVoltage,
    ClockCorrection,
    VirtualSpeedOff,
    ClockDisplayOn,
    Clock,
    ChipType,
};

// What the factory set-up shows while it runs: its progress window and the chip type question.
class FactorySetupView {
public:
    virtual ~FactorySetupView() = default;
    // The chip type step exists only for analyzers of the new command set.
    virtual void ShowChipTypeStep(bool shown) = 0;
    virtual void ClearSteps() = 0;
    // Places the progress window beside the main window's right edge and shows it.
    virtual void ShowProgress() = 0;
    virtual void TickStep(FactoryStep step) = 0;
    virtual void RepaintProgress() = 0;
    virtual void HideProgress() = 0;
    // Asks which memory chip the analyzer has; the chosen type's name ("FM24256", ...).
    virtual QString ChooseChipType() = 0;
};

// Who wrote the analyzer's service software, as the signature names it.
constexpr char SignatureAuthor[] = "the analyzer service program";

// The signature text written from the start of the signature area: with the software version
// for analyzers of the new command set (nullopt: old command set). Without its closing zero byte.
QByteArray SignatureText(const std::optional<QString>& softwareVersion);

// "Установить выходные параметры анализатора": brings a new analyzer into service and reads
// its settings back. Every end clears the running flag; only a success hides the progress window.
void RunFactorySetup(const ServiceContext& context, FactorySetupView& view);

// The main window's second timer: the progress window goes once the set-up has ended and the
// window is the active one.
bool FactoryProgressShouldHide(const ServiceContext& context, bool progressIsActiveWindow);

} // namespace analyzer
