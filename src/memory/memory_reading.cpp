#include "memory/memory_reading.h"

#include "link/analyzer_commands.h"
#include "link/analyzer_link.h"
#include "util/clock.h"

#include <algorithm>

namespace analyzer {

namespace {

constexpr int CountPauseMs = 1000;
constexpr uint32_t MemoryProgressMax = MemorySize - 1;

// New command set: the count, the flags, the count again with the packed records, placed.
std::optional<RecordArea> ReadActiveRecordPages(AnalyzerLink& link, Operator& op, Clock& clock) {
    link.Exchange(Cmd::ReadActiveRecordCount, 0, 0, 0, ReplyLength::Short, 100, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return std::nullopt;
    }
    link.Exchange(Cmd::ReadActivityFlags, 0, 0, 0, ReplyLength::ActivityFlags, 100, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return std::nullopt;
    }
    ActivityFlags flags{};
    std::copy_n(link.ReplyBuffer.begin(), flags.size(), flags.begin());

    link.Exchange(Cmd::ReadActiveRecordCount, 0, 0, 0, ReplyLength::Short, 200, 200);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return std::nullopt;
    }
    const int count = BigEndian16(link.ReplyBuffer, 2);
    op.SetStatus(QStringLiteral("Количество активных записей: ") + QString::number(count) +
                 QStringLiteral(" [Байт: ") + QString::number(count * RecordPageSize) +
                 QLatin1Char(']'));
    op.Repaint();
    if (count > RecordPageCount) {
        // More records than pages: the packed reply could not even be asked for.
        op.MessageDialog({},
                         QStringLiteral("Анализатор сообщил о ") + QString::number(count) +
                             QStringLiteral(" активных записях, а в его памяти их не "
                                            "больше 500.$Карта памяти не загружена."),
                         DialogType::Error, DialogButtons::Ok);
        return std::nullopt;
    }
    clock.pause(CountPauseMs);
    link.ReplyBuffer.fill(0);
    if (count > 0) {
        op.SetProgressMax(static_cast<uint32_t>(count * RecordPageSize));
        op.SetProgressPosition(0);
        link.Exchange(Cmd::ReadActiveRecords, 0, 0, 0, count * RecordPageSize, 200, 500);
        if (link.LinkError != LinkCode::None) {
            link.ShowLinkError();
            return std::nullopt;
        }
    }
    return PlacePackedRecords(
        flags, count,
        std::span<const uint8_t>(link.ReplyBuffer.data(),
                                 static_cast<size_t>(count * RecordPageSize)));
}

} // namespace

bool ReadWholeMemory(AnalyzerLink& link, Operator& op) {
    op.SetProgressMax(MemoryProgressMax);
    op.SetProgressPosition(0);
    link.ProgressMode = ProgressModes::Bytes;
    op.SetStatus(QStringLiteral("Загрузка содержимого памяти"));
    link.Exchange(Cmd::ReadMemory, 0, 0, 0, ReplyLength::Memory, 200, 50);
    link.ProgressMode = ProgressModes::Off;
    if (link.LinkError != LinkCode::None) {
        op.SetStatus(QStringLiteral("Ошибка  [") + QString::number(link.LinkError) +
                     QLatin1Char(']'));
        op.SetProgressPosition(0);
        link.ShowLinkError();
        return false;
    }
    return true;
}

std::optional<RecordArea> ReadMapRecords(AnalyzerLink& link, Operator& op, Clock& clock) {
    link.ProgressMode = ProgressModes::Bytes;
    std::optional<RecordArea> area;
    if (link.ProbeNewProtocol()) {
        area = ReadActiveRecordPages(link, op, clock);
    } else {
        op.SetProgressMax(MemoryProgressMax);
        op.SetProgressPosition(0);
        link.Exchange(Cmd::ReadMemory, 0, 0, 0, ReplyLength::Memory, 200, 50);
        if (link.LinkError != LinkCode::None) {
            link.ShowLinkError();
        } else {
            area.emplace();
            std::copy_n(link.ReplyBuffer.begin(), RecordAreaSize, area->begin());
        }
    }
    link.ProgressMode = ProgressModes::Off;
    op.SetProgressPosition(0);
    return area;
}

} // namespace analyzer
