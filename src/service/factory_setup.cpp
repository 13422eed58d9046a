#include "service/factory_setup.h"

#include "app/session.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "link/protocol_service.h"
#include "service/service_numbers.h"
#include "service/service_steps.h"
#include "util/operation_pause.h"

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
    uint32_t serialNumber = 0;
    uint16_t referenceMv = 0;
    uint32_t hundredthsHz = 0;
    int32_t correctionMs = 0;
};

// Clears the running flag however the sequence ends.
class RunningFlag {
public:
    explicit RunningFlag(Session& session) : session_(session) {}
    ~RunningFlag() { session_.service.FactorySetupRunning = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    Session& session_;
};

void StepDone(Session& session, FactorySetupView& view, FactoryStep step) {
    view.TickStep(step);
    view.RepaintProgress();
    PauseRepainting(session.clock, session.op, StepPauseMs);
}

bool WriteSignature(Session& session, const QByteArray& text) {
    for (int i = 0; i <= text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(i < text.size() ? text[i] : 0);
        // A byte the analyzer did not take would leave the signature incomplete, unseen.
        if (!Succeeded(session, WriteMemoryByte(session.link, SignatureFirst + i, byte),
                       {.insist = true})) {
            return false;
        }
    }
    return true;
}

// The input query of a step; nullopt when the person cancelled or left it empty.
std::optional<QString> Ask(Session& session, const QString& caption, const QString& prompt,
                           const QString& proposed) {
    QString typed = proposed;
    if (!session.op.InputQuery(caption, prompt, typed) || typed.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return typed;
}

bool WriteManufactureDate(Session& session) {
    ShowStatusNow(session, QStringLiteral("Установка даты изготовления."));
    const QDate today = session.clock.localDateTime().date();
    const DateSlot made{AnalyzerYear(today.year()), static_cast<uint8_t>(today.month()),
                        static_cast<uint8_t>(today.day())};
    if (!Succeeded(session, SetManufactureDate(session.link, made),
                   {.insist = true, .blankStatus = true})) {
        return false;
    }
    ShowStatusNow(session, QStringLiteral("Дата изготовления установлена."));
    return true;
}

bool AskAndSetReference(Session& session, WrittenValues& written) {
    const auto typed = Ask(session, QStringLiteral("Установка значения опорного напряжения"),
                           QStringLiteral("Введите в мВ:"), QStringLiteral("5000"));
    if (!typed) {
        return false;
    }
    const auto millivolts = AcceptedReference(session, *typed);
    if (!millivolts || !SendReferenceVoltage(session, *millivolts)) {
        return false;
    }
    written.referenceMv = *millivolts;
    ShowStatusNow(session, QStringLiteral("Опорное установлено ") + QString::number(*millivolts) +
                               QStringLiteral(" мВ"));
    return true;
}

bool AskAndSetCorrection(Session& session, WrittenValues& written) {
    const auto typed =
        Ask(session, QStringLiteral("Установка времени коррекции."),
            QStringLiteral("Введите частоту генератора DS1306 в герцах:"), QStringLiteral("32768"));
    if (!typed) {
        return false;
    }
    const auto hertz = AcceptedFrequency(session, *typed, LowestFrequency, HighestFrequency);
    if (!hertz) {
        return false;
    }
    written.hundredthsHz = OscillatorHundredths(*hertz);
    written.correctionMs = ClockCorrectionMs(*hertz);
    if (!SendClockCorrection(session, written.correctionMs, written.hundredthsHz)) {
        return false;
    }
    ShowStatusNow(session, QStringLiteral("Время коррекции установлено ") +
                               QString::number(written.correctionMs) + QStringLiteral(" мс") +
                               QStringLiteral("  ") + QString::number(written.hundredthsHz));
    return true;
}

bool SetMode(Session& session, const Answer<void>& set, const QString& done) {
    if (!Succeeded(session, set, {.insist = true})) {
        return false;
    }
    ShowStatusNow(session, done);
    return true;
}

bool SetClockFromComputer(Session& session) {
    ShowStatusNow(session, QStringLiteral("Установка времени и даты."));
    PauseRepainting(session.clock, session.op, StepPauseMs);
    if (!SendComputerClock(session)) {
        return false;
    }
    ShowStatusNow(session, QStringLiteral("Время и дата установлены."));
    return true;
}

bool AskAndSetChipType(Session& session, FactorySetupView& view) {
    ShowStatusNow(session, QStringLiteral("Установка типа ПЗУ анализатора."));
    const uint8_t chip =
        view.ChooseChipType() == FerroelectricChipName ? FerroelectricChipCode : EepromChipCode;
    // The read-back does not cover the chip type: a refusal must be caught here.
    if (!Succeeded(session, SetChipType(session.link, chip), {.insist = true})) {
        return false;
    }
    ShowStatusNow(session, QStringLiteral("Тип ПЗУ анализатора установлен."));
    return true;
}

bool Mismatch(Session& session, const QString& text) {
    session.op.MessageDialog({}, text, DialogType::Error, DialogButtons::Ok);
    return false;
}

// Reads the written values back; false at the first difference (shown) or failure.
bool ReadBack(Session& session, const WrittenValues& written) {
    AnalyzerLink& link = session.link;
    const Answer<uint32_t> serial = ReadSerialNumber(link);
    if (!Succeeded(session, serial, {.insist = true})) {
        return false;
    }
    if (serial.value != written.serialNumber) {
        return Mismatch(session, QStringLiteral("Ошибка серийного номера!"));
    }
    const CommandChecks blank{.blankStatus = true};
    const Answer<uint16_t> reference = ReadReferenceVoltage(link);
    if (!Succeeded(session, reference, blank)) {
        return false;
    }
    if (reference.value != written.referenceMv) {
        return Mismatch(session, QStringLiteral("Ошибка опорного напряжения!"));
    }
    const Answer<uint32_t> oscillator = ReadOscillator(link);
    if (!Succeeded(session, oscillator, blank)) {
        return false;
    }
    if (oscillator.value != written.hundredthsHz) {
        return Mismatch(session, QStringLiteral("Ошибка частоты!"));
    }
    const Answer<int16_t> correction = ReadClockCorrection(link);
    if (!Succeeded(session, correction, blank)) {
        return false;
    }
    if (correction.value != written.correctionMs) {
        return Mismatch(session, QStringLiteral("Ошибка константы коррекции!"));
    }
    return true;
}

} // namespace

QByteArray SignatureText(const std::optional<QString>& softwareVersion) {
    QByteArray text;
    if (softwareVersion) {
        text = "Version of software of Analyzer " + softwareVersion->toLatin1() + "      ";
    }
    return text + "Originally written by " + SignatureAuthor;
}

void RunFactorySetup(Session& session, FactorySetupView& view) {
    RunningFlag running(session);
    AnalyzerLink& link = session.link;

    ShowStatusNow(session, SignatureStatus);
    const bool newCommandSet = link.ProbeNewProtocolAlways();
    std::optional<QString> version;
    view.ShowChipTypeStep(newCommandSet);
    if (newCommandSet) {
        if (!Succeeded(session, SetChipType(link, FerroelectricChipCode), {})) {
            return;
        }
        const Answer<SoftwareVersion> software = ReadSoftwareVersion(link);
        if (!Succeeded(session, software, {.insist = true})) {
            return;
        }
        version = VersionText(software.value[0], software.value[1], software.value[2]);
    }
    // Again: a port search on the way here reports in the same panel.
    ShowStatusNow(session, SignatureStatus);
    if (!WriteSignature(session, SignatureText(version))) {
        return;
    }

    view.ClearSteps();
    session.service.FactorySetupRunning = true;
    view.ShowProgress();

    WrittenValues written;
    const std::optional<uint32_t> serial = AskAndWriteSerialNumber(session);
    if (!serial) {
        return;
    }
    written.serialNumber = *serial;
    StepDone(session, view, FactoryStep::SerialNumber);

    if (!WriteManufactureDate(session)) {
        return;
    }
    StepDone(session, view, FactoryStep::ManufactureDate);
    if (!AskAndSetReference(session, written)) {
        return;
    }
    StepDone(session, view, FactoryStep::ReferenceVoltage);
    if (!AskAndSetCorrection(session, written)) {
        return;
    }
    StepDone(session, view, FactoryStep::ClockCorrection);
    // Delivered analyzers compute no virtual speed and show their clock chip's parameters.
    if (!SetMode(session, SetVirtualSpeed(session.link, false),
                 QStringLiteral("Режим виртуализации отменен"))) {
        return;
    }
    StepDone(session, view, FactoryStep::VirtualSpeedOff);
    if (!SetMode(session, SetClockChipDisplay(session.link, true),
                 QStringLiteral("Индикация параметров установлена"))) {
        return;
    }
    StepDone(session, view, FactoryStep::ClockDisplayOn);
    if (!SetClockFromComputer(session)) {
        return;
    }
    StepDone(session, view, FactoryStep::Clock);
    if (newCommandSet) {
        if (!AskAndSetChipType(session, view)) {
            return;
        }
        StepDone(session, view, FactoryStep::ChipType);
    }

    if (!ReadBack(session, written)) {
        return;
    }
    session.op.MessageDialog({}, QStringLiteral("Установка выходных данных завершена."),
                             DialogType::Information, DialogButtons::Ok);
    session.settings.NextAnalyzerNumber = static_cast<int32_t>(written.serialNumber + 1);
    session.service.FactorySetupRunning = false;
    view.HideProgress();
}

bool FactoryProgressShouldHide(const Session& session, bool progressIsActiveWindow) {
    return !session.service.FactorySetupRunning && progressIsActiveWindow;
}

} // namespace analyzer
