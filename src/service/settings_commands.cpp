#include "service/settings_commands.h"

#include "app/session.h"
#include "link/protocol_service.h"
#include "service/service_numbers.h"
#include "service/service_steps.h"
#include "util/number_text.h"
#include "util/operation_pause.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;
// What "Установить время коррекции" accepts as a measured frequency.
constexpr double LowestFrequency = 32750.0;
constexpr double HighestFrequency = 32790.0;

// A mode query's answer: the text goes to the status panel and to a message.
void ShowMode(Session& session, const Answer<bool>& mode, const QString& text, const QString& on,
              const QString& off) {
    if (!Succeeded(session, mode, {.insist = true})) {
        return;
    }
    const QString shown = text + (mode.value ? on : off);
    ShowStatusNow(session, shown);
    session.op.MessageDialog({}, shown, DialogType::Information, DialogButtons::Ok);
}

} // namespace

void SetAnalyzerClock(Session& session) {
    ShowStatusNow(session, QStringLiteral("Установка времени и даты."));
    PauseRepainting(session.clock, session.op, StepPauseMs);
    if (!SendComputerClock(session)) {
        return;
    }
    PauseRepainting(session.clock, session.op, StepPauseMs);
    ShowStatusNow(session, QStringLiteral("Время и дата установлены."));
}

void WriteAnalyzerNumber(Session& session) {
    if (const auto serial = AskAndWriteSerialNumber(session)) {
        session.settings.NextAnalyzerNumber = static_cast<int32_t>(*serial + 1);
    }
}

void ShowReferenceVoltage(Session& session) {
    const Answer<uint16_t> millivolts = ReadReferenceVoltage(session.link);
    if (!Succeeded(session, millivolts, {.blankStatus = true})) {
        return;
    }
    ShowStatusNow(session, QStringLiteral("Опорное напряжение АЦП = ") +
                               QString::number(millivolts.value) + QStringLiteral(" мВ"));
}

void ShowClockCorrection(Session& session) {
    const CommandChecks checks{.blankStatus = true};
    const Answer<uint32_t> hundredthsHz = ReadOscillator(session.link);
    if (!Succeeded(session, hundredthsHz, checks)) {
        return;
    }
    const Answer<int16_t> correction = ReadClockCorrection(session.link);
    if (!Succeeded(session, correction, checks)) {
        return;
    }
    ShowStatusNow(session, SecondsPerDayText(correction.value) + QStringLiteral(" сек/сутки  (") +
                               FixedText(hundredthsHz.value / 100.0, 7, 2) +
                               QStringLiteral(" Гц)"));
}

void AskAndSetClockCorrection(Session& session) {
    const QString typed = session.op.InputBox(
        QStringLiteral("Установка времени коррекции."),
        QStringLiteral("Введите частоту генератора часовой микросхемы в герцах:"), QString());
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<double> hertz =
        AcceptedFrequency(session, typed, LowestFrequency, HighestFrequency);
    if (!hertz) {
        return;
    }
    const uint32_t hundredthsHz = OscillatorHundredths(*hertz);
    const int32_t correction = ClockCorrectionMs(*hertz);
    if (!SendClockCorrection(session, correction, hundredthsHz)) {
        return;
    }
    ShowStatusNow(session, QStringLiteral("Время коррекции установлено ") +
                               SecondsPerDayText(correction) + QStringLiteral(" сек") +
                               QStringLiteral("  [") + FixedText(hundredthsHz / 100.0, 7, 2) +
                               QStringLiteral(" Гц]"));
}

void AskAndSetReferenceVoltage(Session& session) {
    const QString typed =
        session.op.InputBox(QStringLiteral("Установка значения опорного напряжения"),
                            QStringLiteral("Введите в мВ:"), QString());
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<uint16_t> millivolts = AcceptedReference(session, typed);
    if (!millivolts || !SendReferenceVoltage(session, *millivolts)) {
        return;
    }
    ShowStatusNow(session, QStringLiteral("Опорное установлено ") + QString::number(*millivolts) +
                               QStringLiteral(" мВ"));
}

void SetVirtualSpeedMode(Session& session, bool on) {
    if (Succeeded(session, SetVirtualSpeed(session.link, on), {.insist = true})) {
        ShowStatusNow(session, on ? QStringLiteral("Установлен") : QStringLiteral("Отменен"));
    }
}

void CheckVirtualSpeedMode(Session& session) {
    ShowMode(session, ReadVirtualSpeed(session.link),
             QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе "),
             QStringLiteral("установлен"), QStringLiteral("отменен"));
}

void SetClockChipDisplayMode(Session& session, bool on) {
    if (Succeeded(session, SetClockChipDisplay(session.link, on), {.insist = true})) {
        ShowStatusNow(session, on ? QStringLiteral("Установлена") : QStringLiteral("Отменена"));
    }
}

void CheckClockChipDisplayMode(Session& session) {
    ShowMode(session, ReadClockChipDisplay(session.link),
             QStringLiteral("Индикация параметров часовой микросхемы в анализаторе  "),
             QStringLiteral("установлена"), QStringLiteral("отменена"));
}

} // namespace analyzer
