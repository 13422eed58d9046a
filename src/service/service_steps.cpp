#include "service/service_steps.h"

#include "app/program_settings.h"
#include "link/analyzer_link.h"
#include "link/protocol_service.h"
#include "service/service_context.h"
#include "service/service_numbers.h"
#include "util/clock.h"
#include "util/number_text.h"
#include "util/operator.h"

#include <cmath>

namespace analyzer {

namespace {

constexpr uint32_t LargestSerialNumber = 0xFFFFFF; // three bytes on the line and in memory
constexpr double LowestReference = 4500.0;
constexpr double HighestReference = 5500.0;

} // namespace

bool Succeeded(const ServiceContext& context, int code, CommandChecks checks) {
    AnalyzerLink& link = context.link;
    if (code != LinkCode::None) {
        link.ShowLinkError();
        if (checks.blankStatus) {
            ShowStatusNow(context, QStringLiteral(" "));
        }
        return false;
    }
    return !checks.insist || link.IsRecognised(true);
}

void ShowStatusNow(const ServiceContext& context, const QString& text) {
    context.op.SetStatus(text);
    context.op.Repaint();
}

// 2023 becomes 23, while a year below 2000 is passed on unreduced. The byte can hold years up to
// 2255.
uint8_t AnalyzerYear(int year) {
    return static_cast<uint8_t>(year >= 2000 ? year - 2000 : year);
}

std::optional<uint32_t> AskAndWriteSerialNumber(const ServiceContext& context) {
    QString typed = QString::number(context.settings.NextAnalyzerNumber);
    if (!context.op.InputQuery(QStringLiteral("Запись номера анализатора."),
                               QStringLiteral("Введите номер анализатора. Рекомендуем:"), typed) ||
        typed.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<int64_t> number = EnteredWholeNumber(typed);
    if (!number) {
        context.link.SetLinkError(LinkCode::NotADigit);
        context.link.ShowLinkError();
        return std::nullopt;
    }
    // Only three bytes reach the analyzer: a larger or negative number would silently become
    // another one.
    if (*number < 0 || *number > LargestSerialNumber) {
        context.link.SetLinkError(LinkCode::OutOfRange);
        context.link.ShowLinkError();
        return std::nullopt;
    }
    const auto serial = static_cast<uint32_t>(*number);
    if (!Succeeded(context, WriteSerialNumber(context.link, serial), {.insist = true})) {
        return std::nullopt;
    }
    ShowStatusNow(context,
                  QStringLiteral("Серийный номер анализатора записан ") + QString::number(serial));
    return serial;
}

bool SendComputerClock(const ServiceContext& context) {
    const QDateTime now = context.clock.localDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const CommandChecks checks{.insist = true, .blankStatus = true};
    const DateSlot day{AnalyzerYear(date.year()), static_cast<uint8_t>(date.month()),
                       static_cast<uint8_t>(date.day())};
    return Succeeded(context, SetClockDate(context.link, day), checks) &&
           Succeeded(context,
                     SetClockTime(context.link, static_cast<uint8_t>(time.hour()),
                                  static_cast<uint8_t>(time.minute()),
                                  static_cast<uint8_t>(time.second())),
                     checks);
}

bool SendClockCorrection(const ServiceContext& context, int32_t correctionMs,
                         uint32_t hundredthsHz) {
    // An analyzer that did not take a value must not be reported as set.
    const CommandChecks checks{.insist = true, .blankStatus = true};
    return Succeeded(context, SetClockCorrection(context.link, correctionMs), checks) &&
           Succeeded(context, SetOscillator(context.link, hundredthsHz), checks);
}

bool SendReferenceVoltage(const ServiceContext& context, uint16_t millivolts) {
    return Succeeded(context, SetReferenceVoltage(context.link, millivolts),
                     {.insist = true, .blankStatus = true});
}

std::optional<double> AcceptedFrequency(const ServiceContext& context, const QString& typed,
                                        double lowest, double highest) {
    const double hertz = EnteredReal(typed);
    // A correction beyond 16 bits would reach the analyzer as a wrong one of the other sign.
    if (hertz < lowest || hertz > highest || !CorrectionFitsTheAnalyzer(ClockCorrectionMs(hertz))) {
        context.op.MessageDialog(
            {}, QStringLiteral("Неверное значение частоты! ") + FixedText(hertz, 8, 2),
            DialogType::Warning, DialogButtons::Ok);
        return std::nullopt;
    }
    return hertz;
}

std::optional<uint16_t> AcceptedReference(const ServiceContext& context, const QString& typed) {
    const double millivolts = EnteredReal(typed);
    if (millivolts < LowestReference || millivolts > HighestReference) {
        context.op.MessageDialog(
            {}, QStringLiteral("Неверное значение опорного! ") + FixedText(millivolts, 8, 2),
            DialogType::Warning, DialogButtons::Ok);
        return std::nullopt;
    }
    return static_cast<uint16_t>(RoundToInt(millivolts));
}

} // namespace analyzer
