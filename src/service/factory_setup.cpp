#include "service/factory_setup.h"

#include "app/program_settings.h"
#include "link/analyzer_link.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "link/protocol_service.h"
#include "service/service_context.h"
#include "service/service_numbers.h"
#include "service/service_state.h"
#include "service/service_steps.h"
#include "util/clock.h"
#include "util/operation_pause.h"
#include "util/operator.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;
// The factory accepts only a well-trimmed oscillator.
constexpr double LowestFrequency = 32760.0;
constexpr double HighestFrequency = 32780.0;
const QString FerroelectricChipName = QStringLiteral("FM24256");
// The signature goes byte by byte, some seconds before the first question: the person sees what
// the analyzer is doing meanwhile.
const QString SignatureStatus = QStringLiteral("Запись сигнатуры в память анализатора.");

// What the set-up wrote, for the read-back.
struct WrittenValues {
    // The fields are filled step by step and are complete only when the clock correction step has
    // succeeded; ReadBack must not run earlier.
    uint32_t serialNumber = 0;
    uint16_t referenceMv = 0;
    uint32_t hundredthsHz = 0;
    int32_t correctionMs = 0;
};

// Clears the running flag however the sequence ends.
class RunningFlag {
public:
    explicit RunningFlag(ServiceState& state) : state_(state) {}
    ~RunningFlag() { state_.FactorySetupRunning = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    ServiceState& state_;
};

void StepDone(const ServiceContext& context, FactorySetupView& view, FactoryStep step) {
    view.TickStep(step);
    view.RepaintProgress();
    PauseRepainting(context.clock, context.op, StepPauseMs);
}

bool WriteSignature(const ServiceContext& context, const QByteArray& text) {
    for (int i = 0; i <= text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(i < text.size() ? text[i] : 0);
        // A byte the analyzer did not take would leave the signature incomplete, unseen.
        if (!Succeeded(context, WriteMemoryByte(context.link, SignatureFirst + i, byte),
                       {.insist = true})) {
            return false;
        }
    }
    return true;
}

// The input query of a step; nullopt when the person cancelled or left it empty.
std::optional<QString> Ask(const ServiceContext& context, const QString& caption,
                           const QString& prompt, const QString& proposed) {
    QString typed = proposed;
    if (!context.op.InputQuery(caption, prompt, typed) || typed.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return typed;
}

bool WriteManufactureDate(const ServiceContext& context) {
    ShowStatusNow(context, QStringLiteral("Установка даты изготовления."));
    const QDate today = context.clock.localDateTime().date();
    const DateSlot made{AnalyzerYear(today.year()), static_cast<uint8_t>(today.month()),
                        static_cast<uint8_t>(today.day())};
    if (!Succeeded(context, SetManufactureDate(context.link, made),
                   {.insist = true, .blankStatus = true})) {
        return false;
    }
    ShowStatusNow(context, QStringLiteral("Дата изготовления установлена."));
    return true;
}

bool AskAndSetReference(const ServiceContext& context, WrittenValues& written) {
    const auto typed = Ask(context, QStringLiteral("Установка значения опорного напряжения"),
                           QStringLiteral("Введите в мВ:"), QStringLiteral("5000"));
    if (!typed) {
        return false;
    }
    const auto millivolts = AcceptedReference(context, *typed);
    if (!millivolts || !SendReferenceVoltage(context, *millivolts)) {
        return false;
    }
    written.referenceMv = *millivolts;
    ShowStatusNow(context, QStringLiteral("Опорное установлено ") + QString::number(*millivolts) +
                               QStringLiteral(" мВ"));
    return true;
}

bool AskAndSetCorrection(const ServiceContext& context, WrittenValues& written) {
    const auto typed =
        Ask(context, QStringLiteral("Установка времени коррекции."),
            QStringLiteral("Введите частоту генератора DS1306 в герцах:"), QStringLiteral("32768"));
    if (!typed) {
        return false;
    }
    const auto hertz = AcceptedFrequency(context, *typed, LowestFrequency, HighestFrequency);
    if (!hertz) {
        return false;
    }
    written.hundredthsHz = OscillatorHundredths(*hertz);
    written.correctionMs = ClockCorrectionMs(*hertz);
    if (!SendClockCorrection(context, written.correctionMs, written.hundredthsHz)) {
        return false;
    }
    ShowStatusNow(context, QStringLiteral("Время коррекции установлено ") +
                               QString::number(written.correctionMs) + QStringLiteral(" мс") +
                               QStringLiteral("  ") + QString::number(written.hundredthsHz));
    return true;
}

bool SetMode(const ServiceContext& context, const Answer<void>& set, const QString& done) {
    if (!Succeeded(context, set, {.insist = true})) {
        return false;
    }
    ShowStatusNow(context, done);
    return true;
}

bool SetClockFromComputer(const ServiceContext& context) {
    ShowStatusNow(context, QStringLiteral("Установка времени и даты."));
    PauseRepainting(context.clock, context.op, StepPauseMs);
    if (!SendComputerClock(context)) {
        return false;
    }
    ShowStatusNow(context, QStringLiteral("Время и дата установлены."));
    return true;
}

bool AskAndSetChipType(const ServiceContext& context, FactorySetupView& view) {
    ShowStatusNow(context, QStringLiteral("Установка типа ПЗУ анализатора."));
    const uint8_t chip =
        view.ChooseChipType() == FerroelectricChipName ? FerroelectricChipCode : EepromChipCode;
    // The read-back does not cover the chip type: a refusal must be caught here.
    if (!Succeeded(context, SetChipType(context.link, chip), {.insist = true})) {
        return false;
    }
    ShowStatusNow(context, QStringLiteral("Тип ПЗУ анализатора установлен."));
    return true;
}

bool Mismatch(const ServiceContext& context, const QString& text) {
    context.op.MessageDialog({}, text, DialogType::Error, DialogButtons::Ok);
    return false;
}

// Reads the written values back; false at the first difference (shown) or failure.
bool ReadBack(const ServiceContext& context, const WrittenValues& written) {
    AnalyzerLink& link = context.link;
    const Answer<uint32_t> serial = ReadSerialNumber(link);
    if (!Succeeded(context, serial, {.insist = true})) {
        return false;
    }
    if (serial.value != written.serialNumber) {
        return Mismatch(context, QStringLiteral("Ошибка серийного номера!"));
    }
    const CommandChecks blank{.blankStatus = true};
    const Answer<uint16_t> reference = ReadReferenceVoltage(link);
    if (!Succeeded(context, reference, blank)) {
        return false;
    }
    if (reference.value != written.referenceMv) {
        return Mismatch(context, QStringLiteral("Ошибка опорного напряжения!"));
    }
    const Answer<uint32_t> oscillator = ReadOscillator(link);
    if (!Succeeded(context, oscillator, blank)) {
        return false;
    }
    if (oscillator.value != written.hundredthsHz) {
        return Mismatch(context, QStringLiteral("Ошибка частоты!"));
    }
    const Answer<int16_t> correction = ReadClockCorrection(link);
    if (!Succeeded(context, correction, blank)) {
        return false;
    }
    if (correction.value != written.correctionMs) {
        return Mismatch(context, QStringLiteral("Ошибка константы коррекции!"));
    }
    return true;
}

} // namespace

// Without a version, the text starts directly with "Originally written by". With one, the version
// sentence and six spaces come first.
QByteArray SignatureText(const std::optional<QString>& softwareVersion) {
    QByteArray text;
    if (softwareVersion) {
        text = "Version of software of Analyzer " + softwareVersion->toLatin1() + "      ";
    }
    return text + "Originally written by " + SignatureAuthor;
}

void RunFactorySetup(const ServiceContext& context, FactorySetupView& view) {
    RunningFlag running(context.state);
    AnalyzerLink& link = context.link;

    ShowStatusNow(context, SignatureStatus);
    const bool newCommandSet = link.ProbeNewProtocolAlways();
    std::optional<QString> version;
    view.ShowChipTypeStep(newCommandSet);
    if (newCommandSet) {
        if (!Succeeded(context, SetChipType(link, FerroelectricChipCode), {})) {
            return;
        }
        const Answer<SoftwareVersion> software = ReadSoftwareVersion(link);
        if (!Succeeded(context, software, {.insist = true})) {
            return;
        }
        version = VersionText(software.value[0], software.value[1], software.value[2]);
    }
    // Again: a port search on the way here reports in the same panel.
    ShowStatusNow(context, SignatureStatus);
    if (!WriteSignature(context, SignatureText(version))) {
        return;
    }

    view.ClearSteps();
    context.state.FactorySetupRunning = true;
    view.ShowProgress();

    WrittenValues written;
    const std::optional<uint32_t> serial = AskAndWriteSerialNumber(context);
    if (!serial) {
        return;
    }
    written.serialNumber = *serial;
    StepDone(context, view, FactoryStep::SerialNumber);

    if (!WriteManufactureDate(context)) {
        return;
    }
    StepDone(context, view, FactoryStep::ManufactureDate);
    if (!AskAndSetReference(context, written)) {
        return;
    }
    StepDone(context, view, FactoryStep::ReferenceVoltage);
    if (!AskAndSetCorrection(context, written)) {
        return;
    }
    StepDone(context, view, FactoryStep::ClockCorrection);
    // Delivered analyzers compute no virtual speed and show their clock chip's parameters.
    if (!SetMode(context, SetVirtualSpeed(context.link, false),
                 QStringLiteral("Режим виртуализации отменен"))) {
        return;
    }
    StepDone(context, view, FactoryStep::VirtualSpeedOff);
    if (!SetMode(context, SetClockChipDisplay(context.link, true),
                 QStringLiteral("Индикация параметров установлена"))) {
        return;
    }
    StepDone(context, view, FactoryStep::ClockDisplayOn);
    if (!SetClockFromComputer(context)) {
        return;
    }
    StepDone(context, view, FactoryStep::Clock);
    if (newCommandSet) {
        if (!AskAndSetChipType(context, view)) {
            return;
        }
        StepDone(context, view, FactoryStep::ChipType);
    }

    if (!ReadBack(context, written)) {
        return;
    }
    context.op.MessageDialog({}, QStringLiteral("Установка выходных данных завершена."),
                             DialogType::Information, DialogButtons::Ok);
    context.settings.NextAnalyzerNumber = static_cast<int32_t>(written.serialNumber + 1);
    context.state.FactorySetupRunning = false;
    view.HideProgress();
}

bool FactoryProgressShouldHide(const ServiceContext& context, bool progressIsActiveWindow) {
    return !context.state.FactorySetupRunning && progressIsActiveWindow;
}

} // namespace analyzer
