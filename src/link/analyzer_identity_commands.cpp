#include "link/analyzer_identity_commands.h"

#include "link/analyzer_link.h"
#include "link/protocol_identity.h"

namespace analyzer {

namespace {

// Pads with a leading zero: 7 gives 07, while 123 keeps its three digits.
QString TwoDigits(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

void ShowSoftwareVersion(AnalyzerLink& link, Operator& op) {
    const Answer<SoftwareVersion> version = ReadSoftwareVersion(link);
    if (!version.ok()) {
        link.ShowLinkError();
        return;
    }
    if (!link.IsRecognised(true)) {
        return;
    }
    const SoftwareVersion& parts = version.value;
    op.SetStatus(QStringLiteral("Версия ПО анализатора ") + TwoDigits(parts[0]) + QLatin1Char('.') +
                 TwoDigits(parts[1]) + QLatin1Char('.') + TwoDigits(parts[2]));
}

void ShowAnalyzerNumber(AnalyzerLink& link, Operator& op) {
    const Answer<uint32_t> serialNumber = ReadSerialNumber(link);
    if (!serialNumber.ok()) {
        link.ShowLinkError();
        return;
    }
    if (!link.IsRecognised(true)) {
        return;
    }

    QString dateText;
    const Answer<DateSlot> made = ReadManufactureDate(link);
    if (made.ok()) {
        dateText = QStringLiteral(" | ") + QString::number(made.value.Day) + QLatin1Char('/') +
                   TwoDigits(made.value.Month) + QStringLiteral("/20") + TwoDigits(made.value.Year);
        if (!link.IsRecognised(true)) {
            return;
        }
    } else {
        // Older analyzers may not keep the date; its absence is no error worth a message.
        link.TakeLinkError();
    }
    op.SetStatus(QStringLiteral("Серийный номер анализатора ") +
                 QString::number(serialNumber.value) + dateText);
}

} // namespace analyzer
