#include "memory/record_operations.h"

#include "link/analyzer_link.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "util/clock.h"
#include "util/operation_pause.h"

namespace analyzer {

namespace {

constexpr int SearchPauseMs = 1000;

// A typed number refused: its code shown at once, as every checked input does.
void refuse(AnalyzerLink& link, int code) {
    link.SetLinkError(code);
    link.ShowLinkError();
}

} // namespace

RecordReading ReadRecordByNumber(AnalyzerLink& link, Operator& op, const QString& text) {
    RecordReading result;
    // The serial number is read before the text is looked at. When the link fails or the command
    // is not recognised, numberText stays unset and the typed number remains in the field.
    const Answer<uint32_t> serial = ReadSerialNumber(link, SerialNumberTimes);
    if (!serial.ok()) {
        link.ShowLinkError();
        return result;
    }
    if (!serial.recognised) {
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

    const Answer<RecordPage> page = ReadPage(link, check.number);
    if (!page.ok()) {
        link.ShowLinkError();
        return result;
    }
    if (IsFreePage(page.value)) {
        op.MessageDialog({}, QStringLiteral("Пустая запись."), DialogType::Information,
                         DialogButtons::Ok);
        result.outcome = RecordReading::Outcome::EmptyPage;
        return result;
    }
    result.view = DescribeRecordPage(page.value, serial.value);
    result.outcome = RecordReading::Outcome::Shown;
    return result;
}

std::optional<int> FindIndicatorPage(AnalyzerLink& link, Operator& op, Clock& clock,
                                     int64_t idNumber) {
    link.SetProgress(ProgressMode::Off);
    op.SetStatus(QStringLiteral("Поиск индикатора в анализаторе ..."));
    op.SetProgressPosition(0);
    op.SetProgressMax(LastRecordNumber);
    op.Repaint();
    PauseRepainting(clock, op, SearchPauseMs);

    std::optional<int> found;
    for (int page = 0; page < RecordPageCount; ++page) {
        const Answer<uint32_t> number = ReadPageIdNumber(link, page);
        if (!number.ok()) {
            return std::nullopt;
        }
        op.SetStatus(QStringLiteral("Проверена запись: ") + QString::number(page));
        op.AdvanceProgress(1);
        op.Repaint();
        if (number.value == idNumber) {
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
    // The text is checked only after the confirmation. An empty text is refused here as not a
    // number, while ReadRecordByNumber takes it for page 0.
    const RecordNumberCheck check = CheckRecordNumber(text);
    if (check.error != LinkCode::None) {
        refuse(link, check.error);
        return QStringLiteral("0");
    }
    // The analyzer's answer to the clearing is not looked at here; clearing the whole memory
    // checks it.
    if (!ClearPage(link, check.number, DeletePageTimes).ok()) {
        link.ShowLinkError();
        return std::nullopt;
    }
    // Reached only when the clearing exchange succeeded; otherwise the count and the flag stay as
    // they were. Each exchange below has its own ShowLinkError, so an error of the count is shown
    // before the flag is cleared.
    if (link.ProbeNewProtocolAlways()) {
        CountRecordDeleted(link);
        link.ShowLinkError();
        // The page's flag is cleared even when the count could not be lowered.
        MarkPageActive(link, check.number, false);
        link.ShowLinkError();
    }
    return std::nullopt;
}

} // namespace analyzer
