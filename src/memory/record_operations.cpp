#include "memory/record_operations.h"

#include "link/analyzer_commands.h"
#include "link/analyzer_link.h"
#include "util/clock.h"

namespace analyzer {

namespace {

constexpr int SearchPauseMs = 1000;

uint8_t highByte(int value) {
    return static_cast<uint8_t>(value >> 8);
}
uint8_t lowByte(int value) {
    return static_cast<uint8_t>(value);
}

// A typed number refused: its code shown at once, as every checked input does.
void refuse(AnalyzerLink& link, int code) {
    link.LinkError = code;
    link.ShowLinkError();
}

} // namespace

RecordReading ReadRecordByNumber(AnalyzerLink& link, Operator& op, const QString& text) {
    RecordReading result;
    link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, ReplyLength::Short, 100, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return result;
    }
    const uint32_t serial = link.Reply24();
    if (!link.IsRecognised(false)) {
        op.MessageDialog({}, QStringLiteral("Команда не опознана."), DialogType::Error,
                         DialogButtons::Ok);
        result.outcome = RecordReading::Outcome::NotRecognised;
        return result;
    }

    result.numberText = text.isEmpty() ? QStringLiteral("0") : text;
    const RecordNumberCheck check = CheckRecordNumber(*result.numberText);
    if (check.error != LinkCode::None) {
        refuse(link, check.error);
        result.numberText = QStringLiteral("0");
        result.outcome = RecordReading::Outcome::Refused;
        return result;
    }

    link.Exchange(Cmd::ReadPage, highByte(check.number), lowByte(check.number), 0,
                  ReplyLength::Page, 200, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return result;
    }
    const std::span<const uint8_t, RecordPageSize> page(link.ReplyBuffer.data(), RecordPageSize);
    if (IsFreePage(page)) {
        op.MessageDialog({}, QStringLiteral("Пустая запись."), DialogType::Information,
                         DialogButtons::Ok);
        result.outcome = RecordReading::Outcome::EmptyPage;
        return result;
    }
    result.view = DescribeRecordPage(page, serial);
    result.outcome = RecordReading::Outcome::Shown;
    return result;
}

std::optional<int> FindIndicatorPage(AnalyzerLink& link, Operator& op, Clock& clock,
                                     int64_t idNumber) {
    link.ProgressMode = ProgressModes::Off;
    op.SetStatus(QStringLiteral("Поиск индикатора в анализаторе ..."));
    op.SetProgressPosition(0);
    op.SetProgressMax(LastRecordNumber);
    op.Repaint();
    clock.pause(SearchPauseMs);

    std::optional<int> found;
    for (int page = 0; page < RecordPageCount; ++page) {
        link.Exchange(Cmd::ReadPageIdNumber, highByte(page), lowByte(page), 0, ReplyLength::Short,
                      200, 100);
        if (link.LinkError != LinkCode::None) {
            return std::nullopt;
        }
        const uint32_t number = link.Reply24();
        op.SetStatus(QStringLiteral("Проверена запись: ") + QString::number(page));
        op.AdvanceProgress(1);
        op.Repaint();
        if (number == idNumber) {
            found = page;
            break;
        }
    }
    op.SetProgressPosition(0);
    if (!found) {
        op.MessageDialog({},
                         QStringLiteral("ИКП с указанным номером ") + QString::number(idNumber) +
                             QStringLiteral(" в анализаторе не найден."),
                         DialogType::Information, DialogButtons::Ok);
    }
    return found;
}

std::optional<QString> DeleteRecordPage(AnalyzerLink& link, Operator& op, const QString& text) {
    const int answer = op.MessageDialog(
        {}, QStringLiteral("Удаление записи об индикаторе в анализаторе! Вы уверены?"),
        DialogType::Warning, DialogButtons::OkNoCancel);
    if (answer != DialogResult::Ok) {
        return std::nullopt;
    }
    const RecordNumberCheck check = CheckRecordNumber(text);
    if (check.error != LinkCode::None) {
        refuse(link, check.error);
        return QStringLiteral("0");
    }
    const uint8_t high = highByte(check.number);
    const uint8_t low = lowByte(check.number);
    // The analyzer's answer to the clearing is not looked at here; clearing the whole memory
    // checks it.
    link.Exchange(Cmd::ClearPage, high, low, 0, ReplyLength::Short, 200, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return std::nullopt;
    }
    if (link.ProbeNewProtocolAlways()) {
        link.Exchange(Cmd::RecordDeleted, 0, 0, 0, ReplyLength::Short, 200, 200);
        link.ShowLinkError();
        // The page's flag is cleared even when the count could not be lowered.
        link.Exchange(Cmd::MarkPageActive, high, low, 0, ReplyLength::Short, 200, 200);
        link.ShowLinkError();
    }
    return std::nullopt;
}

} // namespace analyzer
