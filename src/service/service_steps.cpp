#include "service/service_steps.h"

#include "app/session.h"
#include "link/protocol_service.h"
#include "service/service_numbers.h"
#include "util/number_text.h"

#include <cmath>

namespace analyzer {

namespace {

constexpr uint32_t LargestSerialNumber = 0xFFFFFF; // three bytes on the line and in memory
constexpr double LowestReference = 4500.0;
constexpr double HighestReference = 5500.0;

} // namespace

bool Succeeded(Session& session, int code, CommandChecks checks) {
    AnalyzerLink& link = session.link;
    if (code != LinkCode::None) {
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
        session.link.SetLinkError(LinkCode::NotADigit);
        session.link.ShowLinkError();
        return std::nullopt;
    }
    // Only three bytes reach the analyzer: a larger or negative number would silently become
    // another one.
    if (*number < 0 || *number > LargestSerialNumber) {
        session.link.SetLinkError(LinkCode::OutOfRange);
        session.link.ShowLinkError();
        return std::nullopt;
    }
    const auto serial = static_cast<uint32_t>(*number);
    if (!Succeeded(session, WriteSerialNumber(session.link, serial), {.insist = true})) {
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
    const DateSlot day{AnalyzerYear(date.year()), static_cast<uint8_t>(date.month()),
                       static_cast<uint8_t>(date.day())};
    return Succeeded(session, SetClockDate(session.link, day), checks) &&
           Succeeded(session,
                     SetClockTime(session.link, static_cast<uint8_t>(time.hour()),
                                  static_cast<uint8_t>(time.minute()),
                                  static_cast<uint8_t>(time.second())),
                     checks);
}

bool SendClockCorrection(Session& session, int32_t correctionMs, uint32_t hundredthsHz) {
    // An analyzer that did not take a value must not be reported as set.
    const CommandChecks checks{.insist = true, .blankStatus = true};
    return Succeeded(session, SetClockCorrection(session.link, correctionMs), checks) &&
           Succeeded(session, SetOscillator(session.link, hundredthsHz), checks);
}

bool SendReferenceVoltage(Session& session, uint16_t millivolts) {
    return Succeeded(session, SetReferenceVoltage(session.link, millivolts),
                     {.insist = true, .blankStatus = true});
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
