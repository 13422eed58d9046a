#pragma once

#include "database/indicator_record.h"
#include "database/record_merge.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analyzer {

struct DatabaseContext;

// Why a filled record could not have been written by the program: a date with a month of 0 or
// above 12 or a day of 0 or above 31 (where its year is set), an element count above 16, a text
// length above 103, a pipe wall that is no finite number. Nothing for a plausible record.
std::optional<QString> ImpossibleRecordReason(const IndicatorRecord& record);

// Another database file (or archive) of this format, read whole for a merge and checked before
// anything is merged.
struct MergeSource {
    std::vector<IndicatorRecord> records; // rows 1..5000 in order; empty when refused
    // For the person: the file and why it is refused (a missing or unreadable file, a wrong
    // size, the first impossible record); "$" ends a line. Empty when the file was taken.
    QString error;
};
MergeSource ReadMergeSource(const QString& path);
// The same check of a file's bytes already read; `path` names the file in the message.
MergeSource MergeSourceFromBytes(std::span<const uint8_t> bytes, const QString& path);

// The summary of a finished merge as the message shows it: the file, then one count a line.
QString MergeSummaryMessage(const QString& fileName, MergeEnd end, const MergeCounts& counts);

// "Файл" → "Объединить с файлом базы данных...": the records of the file merged into the table
// by MergeRecords, the conflicts decided by the decider. The merge works on a copy of the table,
// so a refused file or a cancelled merge leaves the table as it was. Nothing is written to
// either file; a changed table counts as unsaved data until it is saved. Nothing when the file
// was refused (the person was told).
std::optional<MergeResult> MergeDatabaseFile(const DatabaseContext& context, const QString& path,
                                             MergeDecider& decider);

} // namespace analyzer
