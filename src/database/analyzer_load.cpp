#include "database/analyzer_load.h"

#include "app/program_paths.h"
#include "database/database_context.h"
#include "database/database_files.h"
#include "database/database_state.h"
#include "database/main_table.h"
#include "database/operation_steps.h"
#include "database/record_merge.h"
#include "database/record_page.h"
#include "link/analyzer_link.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "util/clock.h"
#include "util/operation_pause.h"
#include "util/operator.h"

#include <QFileInfo>

#include <algorithm>

namespace analyzer {

namespace {

constexpr int AnalysisPauseMs = 1000;
constexpr int CountPauseMs = 1000;
constexpr int UpdateSearchPauseMs = 2000;

// Puts the code in brackets after the word, so code 5 reads "Ошибка  [5]".
QString errorStatus(int code) {
    return QStringLiteral("Ошибка  [") + QString::number(code) + QLatin1Char(']');
}

} // namespace

LoadResult ReadActiveRecords(const DatabaseContext& context, std::vector<uint8_t>& readBuffer) {
    AnalyzerLink& link = context.link;
    const Answer<int> count = ReadActiveRecordCount(link);
    if (!count.ok()) {
        return LoadResult::LinkFailed;
    }
    const int n = count.value;
    ShowStepStatus(context, QStringLiteral("Количество активных записей: ") + QString::number(n) +
                                QStringLiteral(" [Байт: ") + QString::number(n * 64) +
                                QLatin1Char(']'));
    if (n > RecordPageCount) {
        // No memory of 500 pages holds that many records; reading them would overrun the
        // buffer, so nothing is taken from this reply.
        ShowStepStatus(context, QStringLiteral("Ошибка: активных записей ") + QString::number(n));
        context.op.MessageDialog({},
                                 QStringLiteral("Анализатор сообщил о ") + QString::number(n) +
                                     QStringLiteral(" активных записях, а в его памяти их не "
                                                    "больше 500.$Данные не загружены."),
                                 DialogType::Error, DialogButtons::Ok);
        return LoadResult::BadCount;
    }
    PauseRepainting(context.clock, context.op, CountPauseMs);
    readBuffer.assign(MemorySize, 0);
    if (n == 0) {
        return LoadResult::Loaded;
    }
    context.op.SetProgressMax(static_cast<uint32_t>(n * RecordPageSize));
    context.op.SetProgressPosition(0);
    link.SetProgress(ProgressMode::Bytes);
    const Answer<std::vector<uint8_t>> packed = ReadPackedRecords(link, n);
    if (!packed.ok()) {
        return LoadResult::LinkFailed;
    }
    std::copy(packed.value.begin(), packed.value.end(), readBuffer.begin());
    context.op.SetProgressPosition(0);
    return LoadResult::Loaded;
}

// Decodes page by page in page order and stamps each record with the same analyzer number. Free
// pages are not filtered out here; the merge drops records whose number is 0.
std::vector<IndicatorRecord> DecodeReadBuffer(std::span<const uint8_t> readBuffer,
                                              uint32_t analyzerNumber) {
    std::vector<IndicatorRecord> staging;
    staging.reserve(RecordPageCount);
    for (int k = 0; k < RecordPageCount; ++k) {
        const size_t offset = static_cast<size_t>(PageAddress(k));
        // A page that would run past the end of the buffer stops the loop, so a short buffer gives
        // fewer records instead of a read beyond the span.
        if (offset + RecordPageSize > readBuffer.size()) {
            break;
        }
        staging.push_back(
            RecordFromPage(readBuffer.subspan(offset).first<RecordPageSize>(), analyzerNumber));
    }
    return staging;
}

namespace {

// The analyzer's records carry no text and no wall thickness, so they never conflict; where the
// table knows a date the analyzer's copy lacks, the person may have the copy rewritten.
class AnalyzerMergeDecider final : public MergeDecider {
public:
    explicit AnalyzerMergeDecider(const DatabaseContext& context) : context_(context) {}

    ConflictAnswer DecideConflict(const MergeConflict&) override {
        return ConflictAnswer::KeepOurs;
    }

    void RowIsNewer(const IndicatorRecord& incoming, int row) override {
        const int answer = context_.op.MessageDialog(
            {},
            QStringLiteral("В анализаторе по индикатору ") + QString::number(incoming.IdNumber) +
                QStringLiteral(" содержатся устаревшие данные по сравнению с базой.$") +
                QStringLiteral("Обновить данные в анализаторе?"),
            DialogType::Warning, DialogButtons::Yes | DialogButtons::No);
        if (answer != DialogResult::Yes) {
            return;
        }
        UpdateAnalyzerRecord(context_, incoming.IdNumber, row);
        // A failed update is told here in words of its own, not by its code.
        const int code = context_.link.TakeLinkError();
        ++(code == 0 ? fixed : failed);
        if (code != 0) {
            context_.op.MessageDialog(
                {},
                QStringLiteral("Ошибка записи. Данные в базе и анализаторе $остаются прежними."),
                DialogType::Error, DialogButtons::Ok);
        }
    }

    int fixed = 0;
    int failed = 0;

private:
    DatabaseContext context_;
};

} // namespace

void UpdateAnalyzerRecord(const DatabaseContext& context, uint32_t idNumber, int tableRow) {
    AnalyzerLink& link = context.link;
    ShowStepStatus(context, QStringLiteral("Поиск индикатора в анализаторе ...") +
                                QString::number(idNumber));
    PauseRepainting(context.clock, context.op, UpdateSearchPauseMs);
    int found = -1;
    for (int page = 0; page < RecordPageCount; ++page) {
        const Answer<uint32_t> number = ReadPageIdNumber(link, page);
        if (!number.ok()) {
            return;
        }
        ShowStepStatus(context, QString::number(idNumber) + QStringLiteral("   ") +
                                    QString::number(number.value) + QStringLiteral("    ") +
                                    QString::number(page));
        if (number.value == idNumber) {
            found = page;
            break;
        }
    }
    if (found < 0) {
        link.SetLinkError(LinkCode::Unknown);
        return;
    }
    ShowStepStatus(context, QStringLiteral("Запись данных в анализатор ..."));
    const IndicatorRecord& row = context.state.IndicatorBase[tableRow];
    for (int j = 0; j < PageOffset::DateSlotCount; ++j) {
        const auto& slot = row.DateSlots[static_cast<size_t>(j)];
        const uint8_t bytes[3] = {slot.Year, slot.Month, slot.Day};
        for (int b = 0; b < 3; ++b) {
            const Answer<void> written =
                WriteMemoryByte(link, PageAddress(found) + 3 * j + b, bytes[b]);
            if (!written.ok()) {
                return;
            }
            if (!written.recognised) {
                // The analyzer wrote nothing: the caller says so rather than report an update.
                link.SetLinkError(LinkCode::Unknown);
                return;
            }
        }
    }
}

LoadResult MergeStagingRecords(const DatabaseContext& context,
                               std::span<const IndicatorRecord> staging) {
    AnalyzerMergeDecider decider(context);
    const MergeResult merged = MergeRecords(context.state.IndicatorBase, staging, decider);
    MergeCounts& counts = context.state.LastMerge;
    counts = merged.counts;
    counts.analyzerFixed = decider.fixed;
    counts.analyzerFailed = decider.failed;
    if (merged.end == MergeEnd::TableFull) {
        context.op.MessageDialog({}, QStringLiteral("База данных переполнена!"),
                                 DialogType::Warning, DialogButtons::Ok);
        return LoadResult::TableFull;
    }
    return LoadResult::Loaded;
}

LoadResult LoadFromAnalyzer(const DatabaseContext& context) {
    AnalyzerLink& link = context.link;
    const Answer<uint32_t> serial = ReadSerialNumber(link, SerialNumberLoadTimes);
    if (!serial.ok()) {
        ShowStepStatus(context, errorStatus(link.LinkError()));
        return LoadResult::LinkFailed;
    }
    ShowStepStatus(context, QStringLiteral("Загрузка данных из анализатора № ") +
                                QString::number(serial.value));

    // The pages as read: the whole memory, or the active pages packed from the start.
    std::vector<uint8_t> readBuffer(MemorySize, 0);
    if (link.ProbeNewProtocol()) {
        const LoadResult read = ReadActiveRecords(context, readBuffer);
        if (read != LoadResult::Loaded) {
            link.SetProgress(ProgressMode::Off);
            context.op.SetProgressPosition(0);
            if (read == LoadResult::LinkFailed) {
                ShowStepStatus(context, errorStatus(link.LinkError()));
            }
            return read;
        }
    } else {
        context.op.SetProgressMax(32767);
        context.op.SetProgressPosition(0);
        link.SetProgress(ProgressMode::Bytes);
        const Answer<MemoryImage> memory = ReadMemory(link);
        if (!memory.ok()) {
            link.SetProgress(ProgressMode::Off);
            ShowStepStatus(context, errorStatus(link.LinkError()));
            return LoadResult::LinkFailed;
        }
        std::copy(memory.value.begin(), memory.value.end(), readBuffer.begin());
    }

    context.op.SetProgressPosition(0);
    ShowStepStatus(context, QStringLiteral("Анализ данных"));
    PauseRepainting(context.clock, context.op, AnalysisPauseMs);
    auto staging = DecodeReadBuffer(readBuffer, serial.value);
    context.op.SetProgressPosition(0);
    const LoadResult merged = MergeStagingRecords(context, staging);
    ShowStepStatus(context, merged == LoadResult::Loaded
                                ? QStringLiteral("Загрузка данных завершена.")
                                : QStringLiteral("Загрузка данных остановлена: база данных "
                                                 "переполнена."));
    RefreshTable(context);
    link.SetProgress(ProgressMode::Off);
    SelectGridRow(context, 1);
    return merged;
}

void ReadAnalyzerIntoTable(const DatabaseContext& context) {
    const LoadResult result = LoadFromAnalyzer(context);
    if (context.link.LinkError() != 0) {
        context.link.ShowLinkError();
    }
    // A failed read changes nothing in the table, so records merged by an earlier read are
    // still unsaved: the flag keeps them offered for saving at exit.
    if (result == LoadResult::Loaded || result == LoadResult::TableFull) {
        context.state.UnsavedAnalyzerData = true;
    }
}

void LoadDatabaseAndAnalyzer(const DatabaseContext& context) {
    // A missing file is only a warning and the analyzer is read all the same; a file that
    // turned out short or unreadable ends the whole operation, as any failed load does.
    const bool fileThere = QFileInfo::exists(context.paths.DatabasePath);
    if (LoadDatabase(context)) {
        context.op.SetStatus(QStringLiteral("Данные загружены из файла"));
    } else if (fileThere) {
        return;
    }
    ReadAnalyzerIntoTable(context);
}

} // namespace analyzer
