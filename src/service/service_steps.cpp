#include "service/service_steps.h"

#include "analysis/number_text.h"
#include "app/session.h"
#include "link/analyzer_commands.h"
#include "service/service_numbers.h"

#include <cmath>

namespace analyzer {

namespace {

constexpr uint32_t LargestSerialNumber = 0xFFFFFF; // three bytes on the line and in memory
constexpr double LowestReference = 4500.0;
constexpr double HighestReference = 5500.0;

uint8_t Byte(uint32_t value, int shift) {
    return static_cast<uint8_t>(value >> shift);
}

} // namespace

bool SendServiceCommand(Session& session, uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3,
                        CommandChecks checks, int sendWaitMs, int stallMs) {
    AnalyzerLink& link = session.link;
    link.Exchange(command, p1, p2, p3, ReplyLength::Short, sendWaitMs, stallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        if (checks.blankStatus) {
            ShowStatusNow(session, QStringLiteral(" "));
        }
        return false;
    }
    return !checks.insist || link.IsRecognised(true);
}

void ShowStatusNow(Session& session, const QString& text) {
    session.op.SetStatus(text);
    session.op.Repaint();
}

uint8_t AnalyzerYear(int year) {
    return static_cast<uint8_t>(year >= 2000 ? year - 2000 : year);
}

std::optional<uint32_t> AskAndWriteSerialNumber(Session& session) {
    QString typed = QString::number(session.settings.NextAnalyzerNumber);
    if (!session.op.InputQuery(QStringLiteral("Запись номера анализатора."),
                               QStringLiteral("Введите номер анализатора. Рекомендуем:"), typed) ||
        typed.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<int64_t> number = EnteredWholeNumber(typed);
    if (!number) {
        session.link.LinkError = LinkCode::NotADigit;
        session.link.ShowLinkError();
        return std::nullopt;
    }
    // Only three bytes reach the analyzer: a larger or negative number would silently become
    // another one.
    if (*number < 0 || *number > LargestSerialNumber) {
        session.link.LinkError = LinkCode::OutOfRange;
        session.link.ShowLinkError();
        return std::nullopt;
    }
    const auto serial = static_cast<uint32_t>(*number);
    if (!SendServiceCommand(session, Cmd::WriteSerialNumber, Byte(serial, 16), Byte(serial, 8),
                            Byte(serial, 0), {.insist = true})) {
        return std::nullopt;
    }
    ShowStatusNow(session,
                  QStringLiteral("Серийный номер анализатора записан ") + QString::number(serial));
    return serial;
}

bool SendComputerClock(Session& session) {
    const QDateTime now = session.clock.localDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const CommandChecks checks{.insist = true, .blankStatus = true};
    return SendServiceCommand(session, Cmd::SetDate, AnalyzerYear(date.year()),
                              static_cast<uint8_t>(date.month()), static_cast<uint8_t>(date.day()),
                              checks) &&
           SendServiceCommand(session, Cmd::SetTime, static_cast<uint8_t>(time.hour()),
                              static_cast<uint8_t>(time.minute()),
                              static_cast<uint8_t>(time.second()), checks);
}

bool SendClockCorrection(Session& session, int32_t correctionMs, uint32_t hundredthsHz) {
    const auto correction = static_cast<uint16_t>(static_cast<int16_t>(correctionMs));
    const CommandChecks checks{.blankStatus = true};
    return SendServiceCommand(session, Cmd::SetClockCorrection, 0, Byte(correction, 8),
                              Byte(correction, 0), checks) &&
           SendServiceCommand(session, Cmd::SetOscillator, Byte(hundredthsHz, 16),
                              Byte(hundredthsHz, 8), Byte(hundredthsHz, 0), checks);
}

bool SendReferenceVoltage(Session& session, uint16_t millivolts) {
    return SendServiceCommand(session, Cmd::SetReferenceVoltage, 0, Byte(millivolts, 8),
                              Byte(millivolts, 0), {.blankStatus = true});
}

std::optional<double> AcceptedFrequency(Session& session, const QString& typed, double lowest,
                                        double highest) {
    const double hertz = EnteredReal(typed);
    // A correction beyond 16 bits would reach the analyzer as a wrong one of the other sign.
    if (hertz < lowest || hertz > highest || !CorrectionFitsTheAnalyzer(ClockCorrectionMs(hertz))) {
        session.op.MessageDialog(
            {}, QStringLiteral("Неверное значение частоты! ") + FixedText(hertz, 8, 2),
            DialogType::Warning, DialogButtons::Ok);
        return std::nullopt;
    }
    return hertz;
}

std::optional<uint16_t> AcceptedReference(Session& session, const QString& typed) {
    const double millivolts = EnteredReal(typed);
    if (millivolts < LowestReference || millivolts > HighestReference) {
        session.op.MessageDialog(
            {}, QStringLiteral("Неверное значение опорного! ") + FixedText(millivolts, 8, 2),
            DialogType::Warning, DialogButtons::Ok);
        return std::nullopt;
    }
    return static_cast<uint16_t>(RoundToInt(millivolts));
}

} // namespace analyzer
