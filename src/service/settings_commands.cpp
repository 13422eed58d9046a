#include "service/settings_commands.h"

#include "analysis/number_text.h"
#include "app/session.h"
#include "link/analyzer_commands.h"
#include "service/service_numbers.h"
#include "service/service_steps.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;
// What "Установить время коррекции" accepts as a measured frequency.
constexpr double LowestFrequency = 32750.0;
constexpr double HighestFrequency = 32790.0;

// A mode command: 42 or 44 with 1 (on) or 0 (off).
void SetMode(Session& session, uint8_t command, bool on, const QString& done) {
    if (SendServiceCommand(session, command, 0, 0, on ? 1 : 0, {.insist = true})) {
        ShowStatusNow(session, done);
    }
}

// A mode query: the text goes to the status panel and to a message.
void CheckMode(Session& session, uint8_t command, const QString& text, const QString& on,
               const QString& off) {
    if (!SendServiceCommand(session, command, 0, 0, 0, {.insist = true})) {
        return;
    }
    const QString shown = text + (session.link.ReplyBuffer[3] != 0 ? on : off);
    ShowStatusNow(session, shown);
    session.op.MessageDialog({}, shown, DialogType::Information, DialogButtons::Ok);
}

} // namespace

void SetAnalyzerClock(Session& session) {
    ShowStatusNow(session, QStringLiteral("Установка времени и даты."));
    session.clock.pause(StepPauseMs);
    if (!SendComputerClock(session)) {
        return;
    }
    session.clock.pause(StepPauseMs);
    ShowStatusNow(session, QStringLiteral("Время и дата установлены."));
}

void WriteAnalyzerNumber(Session& session) {
    if (const auto serial = AskAndWriteSerialNumber(session)) {
        session.settings.NextAnalyzerNumber = static_cast<int32_t>(*serial + 1);
    }
}

void ShowReferenceVoltage(Session& session) {
    if (!SendServiceCommand(session, Cmd::ReadReferenceVoltage, 0, 0, 0, {.blankStatus = true})) {
        return;
    }
    const auto& reply = session.link.ReplyBuffer;
    ShowStatusNow(session, QStringLiteral("Опорное напряжение АЦП = ") +
                               QString::number(reply[2] * 256 + reply[3]) + QStringLiteral(" мВ"));
}

void ShowClockCorrection(Session& session) {
    const CommandChecks checks{.blankStatus = true};
    if (!SendServiceCommand(session, Cmd::ReadOscillator, 0, 0, 0, checks)) {
        return;
    }
    const uint32_t hundredthsHz = session.link.Reply24();
    if (!SendServiceCommand(session, Cmd::ReadClockCorrection, 0, 0, 0, checks)) {
        return;
    }
    const auto& reply = session.link.ReplyBuffer;
    const int16_t correction = SignedBigEndian16(reply[2], reply[3]);
    ShowStatusNow(session, SecondsPerDayText(correction) + QStringLiteral(" сек/сутки  (") +
                               FixedText(hundredthsHz / 100.0, 7, 2) + QStringLiteral(" Гц)"));
}

void SetClockCorrection(Session& session) {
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

void SetReferenceVoltage(Session& session) {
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
    SetMode(session, Cmd::SetVirtualSpeed, on,
            on ? QStringLiteral("Установлен") : QStringLiteral("Отменен"));
}

void CheckVirtualSpeedMode(Session& session) {
    CheckMode(session, Cmd::ReadVirtualSpeed,
              QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе "),
              QStringLiteral("установлен"), QStringLiteral("отменен"));
}

void SetClockChipDisplay(Session& session, bool on) {
    SetMode(session, Cmd::SetClockChipDisplay, on,
            on ? QStringLiteral("Установлена") : QStringLiteral("Отменена"));
}

void CheckClockChipDisplay(Session& session) {
    CheckMode(session, Cmd::ReadClockChipDisplay,
              QStringLiteral("Индикация параметров часовой микросхемы в анализаторе  "),
              QStringLiteral("установлена"), QStringLiteral("отменена"));
}

} // namespace analyzer
