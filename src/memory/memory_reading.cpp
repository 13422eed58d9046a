#include "memory/memory_reading.h"

#include "link/analyzer_link.h"
#include "link/protocol_records.h"
#include "util/clock.h"
#include "util/operation_pause.h"

#include <algorithm>

namespace analyzer {

namespace {

constexpr int CountPauseMs = 1000;
constexpr uint32_t MemoryProgressMax = MemorySize - 1;

// New command set: the count, the flags, the count again with the packed records, placed.
std::optional<RecordArea> ReadActiveRecordPages(AnalyzerLink& link, Operator& op, Clock& clock) {
    if (!ReadActiveRecordCount(link, ActiveCountServiceTimes).ok()) {
        link.ShowLinkError();
        return std::nullopt;
    }
    const Answer<ActivityFlags> flags = ReadActivityFlags(link);
    if (!flags.ok()) {
        link.ShowLinkError();
        return std::nullopt;
    }

    // The packed records are read as the load reads them: the count once more, then them.
    const Answer<int> count = ReadActiveRecordCount(link, ActiveCountLoadTimes);
    if (!count.ok()) {
        link.ShowLinkError();
        return std::nullopt;
    }
    const int n = count.value;
    op.SetStatus(QStringLiteral("Количество активных записей: ") + QString::number(n) +
                 QStringLiteral(" [Байт: ") + QString::number(n * RecordPageSize) +
                 QLatin1Char(']'));
    op.Repaint();
    if (n > RecordPageCount) {
        // More records than pages: the packed reply could not even be asked for.
        op.MessageDialog({},
                         QStringLiteral("Анализатор сообщил о ") + QString::number(n) +
                             QStringLiteral(" активных записях, а в его памяти их не "
                                            "больше 500.$Карта памяти не загружена."),
                         DialogType::Error, DialogButtons::Ok);
        return std::nullopt;
    }
    PauseRepainting(clock, op, CountPauseMs);
    std::vector<uint8_t> packed;
    if (n > 0) {
        op.SetProgressMax(static_cast<uint32_t>(n * RecordPageSize));
        op.SetProgressPosition(0);
        Answer<std::vector<uint8_t>> records = ReadPackedRecords(link, n);
        if (!records.ok()) {
            link.ShowLinkError();
            return std::nullopt;
        }
        packed = std::move(records.value);
    }
    return PlacePackedRecords(flags.value, n, packed);
}

} // namespace

bool AnalyzerBusy(AnalyzerLink& link, Operator& op) {
    if (!link.Busy()) {
        return false;
    }
    op.SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
    return true;
}

bool ReadWholeMemory(AnalyzerLink& link, Operator& op, MemoryImage& image) {
    op.SetProgressMax(MemoryProgressMax);
    op.SetProgressPosition(0);
    link.SetProgress(ProgressMode::Bytes);
    op.SetStatus(QStringLiteral("Загрузка содержимого памяти"));
    const Answer<MemoryImage> memory = ReadMemory(link);
    link.SetProgress(ProgressMode::Off);
    if (!memory.ok()) {
        op.SetStatus(QStringLiteral("Ошибка  [") + QString::number(memory.code) + QLatin1Char(']'));
        op.SetProgressPosition(0);
        link.ShowLinkError();
        return false;
    }
    image = memory.value;
    return true;
}

std::optional<RecordArea> ReadMapRecords(AnalyzerLink& link, Operator& op, Clock& clock) {
    link.SetProgress(ProgressMode::Bytes);
    std::optional<RecordArea> area;
    if (link.ProbeNewProtocol()) {
        area = ReadActiveRecordPages(link, op, clock);
    } else {
        op.SetProgressMax(MemoryProgressMax);
        op.SetProgressPosition(0);
        const Answer<MemoryImage> memory = ReadMemory(link);
        if (!memory.ok()) {
            link.ShowLinkError();
        } else {
            area.emplace();
            std::copy_n(memory.value.begin(), RecordAreaSize, area->begin());
        }
    }
    link.SetProgress(ProgressMode::Off);
    op.SetProgressPosition(0);
    return area;
}

} // namespace analyzer
