#pragma once

#include "database/indicator_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace analyzer {

struct DatabaseContext;

// The database file and its archive: rows 1 to 5000, 192 bytes each, no header.
constexpr qsizetype DatabaseFileSize = IndicatorBase::RowCount * qsizetype{IndicatorRecord::Size};

// The file image of rows 1 to 5000.
QByteArray DatabaseFileBytes(const IndicatorBase& base);

struct DatabaseReadResult {
    int rowsRead = 0; // whole records copied into rows 1.. of the table
    bool complete = false;
    QString error; // for the user: the file and the reason
};
// Reads a database file into the table row by row; on a short or unreadable file the rows read
// so far stay replaced.
DatabaseReadResult ReadDatabaseFile(const QString& path, IndicatorBase& base);
// The rows of a database file's bytes: every whole record of the first DatabaseFileSize bytes
// replaces rows 1.. of the table in order; how many did.
int ReadDatabaseRows(std::span<const uint8_t> bytes, IndicatorBase& base);

// A row counts as filled for saving when it has a number and a year of manufacture.
bool HasFilledRow(const IndicatorBase& base);

// The "Файл" menu operations; each leaves its status text in PanelPB4.
// True when the whole file was read.
bool LoadDatabase(const DatabaseContext& context);       // MenuItem3Click, MenuItem61Click
bool RestoreFromArchive(const DatabaseContext& context); // MenuItem41Click
enum class SaveResult {
    Written,
    Declined,   // the user did not answer Yes
    EmptyTable, // nothing to save; the user was told
    Failed,     // the file could not be written; the old file is intact and the user was told
};
SaveResult SaveDatabase(const DatabaseContext& context);  // MenuItem2Click
SaveResult UpdateArchive(const DatabaseContext& context); // MenuItem40Click
void ClearDatabaseFile(const DatabaseContext& context);   // MenuItem43Click
void ClearArchiveFile(const DatabaseContext& context);    // MenuItem44Click

// What the program does when asked to end.
enum class CloseAction {
    Stay,               // the user cancelled, or the database could not be saved
    SaveSettingsAndEnd, // write the settings file, then end
};
// The database questions of CloseProgram; the caller saves the settings and ends, or stays.
CloseAction CloseProgramDecision(const DatabaseContext& context);

} // namespace analyzer
