#include "link/analyzer_identity_commands.h"

#include "link/analyzer_commands.h"
#include "link/analyzer_link.h"

namespace analyzer {

namespace {

constexpr int SendWaitMs = 100;
constexpr int StallMs = 200;

QString TwoDigits(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

void ShowSoftwareVersion(AnalyzerLink& link, Operator& op) {
    link.Exchange(Cmd::ReadSoftwareVersion, 0, 0, 0, ReplyLength::Short, SendWaitMs, StallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return;
    }
    if (!link.IsRecognised(true)) {
        return;
    }
    const auto& reply = link.ReplyBuffer;
    op.SetStatus(QStringLiteral("Версия ПО анализатора ") + TwoDigits(reply[1]) + QLatin1Char('.') +
                 TwoDigits(reply[2]) + QLatin1Char('.') + TwoDigits(reply[3]));
}

void ShowAnalyzerNumber(AnalyzerLink& link, Operator& op) {
    link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, ReplyLength::Short, SendWaitMs, StallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return;
    }
    const uint32_t serialNumber = link.Reply24();
    if (!link.IsRecognised(true)) {
        return;
    }

    QString dateText;
    link.Exchange(Cmd::ReadManufactureDate, 0, 0, 0, ReplyLength::Short, SendWaitMs, StallMs);
    if (link.LinkError == LinkCode::None) {
        const auto& reply = link.ReplyBuffer;
        dateText = QStringLiteral(" | ") + QString::number(reply[3]) + QLatin1Char('/') +
                   TwoDigits(reply[2]) + QStringLiteral("/20") + TwoDigits(reply[1]);
        if (!link.IsRecognised(true)) {
            return;
        }
    } else {
        // Older analyzers may not keep the date; its absence is no error worth a message.
        link.LinkError = LinkCode::None;
    }
    op.SetStatus(QStringLiteral("Серийный номер анализатора ") + QString::number(serialNumber) +
                 dateText);
}

} // namespace analyzer
