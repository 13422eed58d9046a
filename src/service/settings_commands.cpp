#include "service/settings_commands.h"

#include "app/program_settings.h"
#include "link/analyzer_link.h"
#include "link/protocol_service.h"
#include "service/service_context.h"
#include "service/service_numbers.h"
#include "service/service_steps.h"
#include "util/clock.h"
#include "util/number_text.h"
#include "util/operation_pause.h"
#include "util/operator.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;
// What "Установить время коррекции" accepts as a measured frequency.
constexpr double LowestFrequency = 32750.0;
// The 16-bit test in AcceptedFrequency is tighter than this window: the correction reaches its
// limit about 12.4 Hz from 32768, so 32785 is refused although it lies inside.
constexpr double HighestFrequency = 32790.0;

// A mode query's answer: the text goes to the status panel and to a message.
void ShowMode(const ServiceContext& context, const Answer<bool>& mode, const QString& text,
              const QString& on, const QString& off) {
    if (!Succeeded(context, mode, {.insist = true})) {
        return;
    }
    const QString shown = text + (mode.value ? on : off);
    ShowStatusNow(context, shown);
    context.op.MessageDialog({}, shown, DialogType::Information, DialogButtons::Ok);
}

} // namespace

void SetAnalyzerClock(const ServiceContext& context) {
    ShowStatusNow(context, QStringLiteral("Установка времени и даты."));
    PauseRepainting(context.clock, context.op, StepPauseMs);
    if (!SendComputerClock(context)) {
        return;
    }
    PauseRepainting(context.clock, context.op, StepPauseMs);
    ShowStatusNow(context, QStringLiteral("Время и дата установлены."));
}

void WriteAnalyzerNumber(const ServiceContext& context) {
    if (const auto serial = AskAndWriteSerialNumber(context)) {
        context.settings.NextAnalyzerNumber = static_cast<int32_t>(*serial + 1);
    }
}

void ShowReferenceVoltage(const ServiceContext& context) {
    const Answer<uint16_t> millivolts = ReadReferenceVoltage(context.link);
    if (!Succeeded(context, millivolts, {.blankStatus = true})) {
        return;
    }
    ShowStatusNow(context, QStringLiteral("Опорное напряжение АЦП = ") +
                               QString::number(millivolts.value) + QStringLiteral(" мВ"));
}

void ShowClockCorrection(const ServiceContext& context) {
    const CommandChecks checks{.blankStatus = true};
    const Answer<uint32_t> hundredthsHz = ReadOscillator(context.link);
    if (!Succeeded(context, hundredthsHz, checks)) {
        return;
    }
    const Answer<int16_t> correction = ReadClockCorrection(context.link);
    if (!Succeeded(context, correction, checks)) {
        return;
    }
    ShowStatusNow(context, SecondsPerDayText(correction.value) + QStringLiteral(" сек/сутки  (") +
                               FixedText(hundredthsHz.value / 100.0, 7, 2) +
                               QStringLiteral(" Гц)"));
}

void AskAndSetClockCorrection(const ServiceContext& context) {
    const QString typed = context.op.InputBox(
        QStringLiteral("Установка времени коррекции."),
        QStringLiteral("Введите частоту генератора часовой микросхемы в герцах:"), QString());
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<double> hertz =
        AcceptedFrequency(context, typed, LowestFrequency, HighestFrequency);
    if (!hertz) {
        return;
    }
    const uint32_t hundredthsHz = OscillatorHundredths(*hertz);
    const int32_t correction = ClockCorrectionMs(*hertz);
    if (!SendClockCorrection(context, correction, hundredthsHz)) {
        return;
    }
    ShowStatusNow(context, QStringLiteral("Время коррекции установлено ") +
                               SecondsPerDayText(correction) + QStringLiteral(" сек") +
                               QStringLiteral("  [") + FixedText(hundredthsHz / 100.0, 7, 2) +
                               QStringLiteral(" Гц]"));
}

void AskAndSetReferenceVoltage(const ServiceContext& context) {
    const QString typed =
        context.op.InputBox(QStringLiteral("Установка значения опорного напряжения"),
                            QStringLiteral("Введите в мВ:"), QString());
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<uint16_t> millivolts = AcceptedReference(context, typed);
    if (!millivolts || !SendReferenceVoltage(context, *millivolts)) {
        return;
    }
    ShowStatusNow(context, QStringLiteral("Опорное установлено ") + QString::number(*millivolts) +
                               QStringLiteral(" мВ"));
}

void SetVirtualSpeedMode(const ServiceContext& context, bool on) {
    if (Succeeded(context, SetVirtualSpeed(context.link, on), {.insist = true})) {
        ShowStatusNow(context, on ? QStringLiteral("Установлен") : QStringLiteral("Отменен"));
    }
}

void CheckVirtualSpeedMode(const ServiceContext& context) {
    ShowMode(context, ReadVirtualSpeed(context.link),
             QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе "),
             QStringLiteral("установлен"), QStringLiteral("отменен"));
}

void SetClockChipDisplayMode(const ServiceContext& context, bool on) {
    if (Succeeded(context, SetClockChipDisplay(context.link, on), {.insist = true})) {
        ShowStatusNow(context, on ? QStringLiteral("Установлена") : QStringLiteral("Отменена"));
    }
}

void CheckClockChipDisplayMode(const ServiceContext& context) {
    ShowMode(context, ReadClockChipDisplay(context.link),
             QStringLiteral("Индикация параметров часовой микросхемы в анализаторе  "),
             QStringLiteral("установлена"), QStringLiteral("отменена"));
}

} // namespace analyzer
