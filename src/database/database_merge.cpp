#include "database/database_merge.h"

#include "database/database_context.h"
#include "database/database_files.h"
#include "database/database_state.h"
#include "database/main_table.h"
#include "util/operator.h"
#include "util/regular_file.h"

#include <QFileInfo>

#include <cmath>

namespace analyzer {

namespace {

// What makes a set date impossible: its month or day out of range. The caller names the date
// only then: a merge checks every date of up to 5000 records.
std::optional<QString> ImpossibleDatePart(const DateSlot& date) {
    if (!date.IsSet()) {
        return std::nullopt;
    }
    if (date.Month == 0 || date.Month > 12) {
        return QStringLiteral("месяц ") + QString::number(date.Month);
    }
    if (date.Day == 0 || date.Day > 31) {
        return QStringLiteral("день ") + QString::number(date.Day);
    }
    return std::nullopt;
}

QString NotADatabase(const QString& path, const QString& why) {
    return QStringLiteral("Файл ") + path +
           QStringLiteral(" не является базой данных программы:$") + why + QLatin1Char('.');
}

} // namespace

std::optional<QString> ImpossibleRecordReason(const IndicatorRecord& record) {
    if (auto bad = ImpossibleDatePart(record.MadeDate)) {
        return QStringLiteral("дата выпуска ИКП: ") + *bad;
    }
    if (auto bad = ImpossibleDatePart(record.InitDate)) {
        return QStringLiteral("дата инициализации ИКП: ") + *bad;
    }
    for (size_t j = 0; j < 16; ++j) {
        if (auto bad = ImpossibleDatePart(record.DateSlots[j])) {
            return (j == 0 ? QStringLiteral("дата инициализации ИКП в ряду дат")
                           : QStringLiteral("дата активации ЭИ ") + QString::number(j)) +
                   QStringLiteral(": ") + *bad;
        }
    }
    if (record.ElementCount > 16) {
        return QStringLiteral("количество ЭИ: ") + QString::number(record.ElementCount) +
               QStringLiteral(" (не больше 16)");
    }
    if (record.InfoLength > IndicatorRecord::InfoTextCapacity) {
        return QStringLiteral("длина текста: ") + QString::number(record.InfoLength) +
               QStringLiteral(" байт (не больше 103)");
    }
    if (std::isnan(record.PipeWall)) {
        return QStringLiteral("толщина стенки трубы: не число");
    }
    if (std::isinf(record.PipeWall)) {
        return QStringLiteral("толщина стенки трубы: бесконечность");
    }
    return std::nullopt;
}

namespace {

QString WrongSize(const QString& path, qint64 size) {
    return NotADatabase(path, QStringLiteral("его размер ") + QString::number(size) +
                                  QStringLiteral(" байт, а у базы данных ") +
                                  QString::number(DatabaseFileSize) + QStringLiteral(" байт"));
}

} // namespace

MergeSource ReadMergeSource(const QString& path) {
    MergeSource source;
    // One byte more than a database holds tells a longer file without reading all of it; a pipe
    // or a device of that name is refused unopened.
    const FileRead file = ReadRegularFile(path, DatabaseFileSize + 1);
    if (file.status == FileReadStatus::Missing) {
        source.error = QStringLiteral("Файл ") + path + QStringLiteral(" не найден.");
        return source;
    }
    if (file.status != FileReadStatus::Read) {
        source.error = QStringLiteral("Файл ") + path + QStringLiteral(" не прочитан: ") +
                       file.reason + QLatin1Char('.');
        return source;
    }
    const QByteArray& bytes = file.bytes;
    if (bytes.size() != DatabaseFileSize) {
        // The size the file has, not the part of it that was read.
        source.error = WrongSize(path, QFileInfo(path).size());
        return source;
    }
    return MergeSourceFromBytes(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())},
        path);
}

MergeSource MergeSourceFromBytes(std::span<const uint8_t> bytes, const QString& path) {
    MergeSource source;
    if (bytes.size() != static_cast<size_t>(DatabaseFileSize)) {
        source.error = WrongSize(path, static_cast<qint64>(bytes.size()));
        return source;
    }
    std::vector<IndicatorRecord> records;
    records.reserve(IndicatorBase::RowCount);
    for (int k = 0; k < IndicatorBase::RowCount; ++k) {
        records.push_back(IndicatorRecord::FromBytesLE(
            bytes.subspan(static_cast<size_t>(k) * IndicatorRecord::Size)
                .first<IndicatorRecord::Size>()));
        const IndicatorRecord& record = records.back();
        // Empty rows are passed over by a merge; they may hold what a deleted record left.
        if (record.IdNumber == 0) {
            continue;
        }
        if (const auto reason = ImpossibleRecordReason(record)) {
            source.error = NotADatabase(path, QStringLiteral("запись ") + QString::number(k + 1) +
                                                  QStringLiteral(" (индикатор ") +
                                                  QString::number(record.IdNumber) +
                                                  QStringLiteral("), ") + *reason);
            return source;
        }
    }
    source.records = std::move(records);
    return source;
}

QString MergeSummaryMessage(const QString& fileName, MergeEnd end, const MergeCounts& counts) {
    QString text =
        QStringLiteral("Объединение с файлом ") + fileName +
        (end == MergeEnd::TableFull ? QStringLiteral(" остановлено: база данных переполнена.")
                                    : QStringLiteral(" завершено."));
    for (QString item : MergeSummaryItems(counts)) {
        item[0] = item[0].toUpper();
        text += QLatin1Char('$') + item;
    }
    return text;
}

std::optional<MergeResult> MergeDatabaseFile(const DatabaseContext& context, const QString& path,
                                             MergeDecider& decider) {
    const QString fileName = QFileInfo(path).fileName();
    context.op.SetStatus(QStringLiteral("Объединение с файлом ") + fileName +
                         QStringLiteral(" ..."));
    context.op.Repaint();
    const MergeSource source = ReadMergeSource(path);
    if (!source.error.isEmpty()) {
        context.op.SetStatus(BlankStatus());
        context.op.MessageDialog(
            {}, source.error + QStringLiteral("$Объединение не выполнено, таблица не изменилась."),
            DialogType::Error, DialogButtons::Ok);
        return std::nullopt;
    }
    IndicatorBase merged = context.state.IndicatorBase;
    const MergeResult result = MergeRecords(merged, source.records, decider);
    if (result.end == MergeEnd::Cancelled) {
        context.op.SetStatus(QStringLiteral("Объединение прервано, таблица не изменилась."));
        return result;
    }
    if (result.end == MergeEnd::TableFull) {
        context.op.MessageDialog({}, QStringLiteral("База данных переполнена!"),
                                 DialogType::Warning, DialogButtons::Ok);
    }
    if (result.changed) {
        // Copied, not moved: the rows stay where they are, for whatever refers to one.
        context.state.IndicatorBase = merged;
        context.state.UnsavedAnalyzerData = true;
    }
    RefreshTable(context);
    SelectGridRow(context, 1);
    // The counts first: the status panel shows the beginning of a long text.
    context.op.SetStatus(QStringLiteral("Объединено: ") +
                         MergeSummaryItems(result.counts).join(u", "));
    context.op.MessageDialog({}, MergeSummaryMessage(fileName, result.end, result.counts),
                             DialogType::Information, DialogButtons::Ok);
    return result;
}

} // namespace analyzer
