#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace analyzer {

struct DatabaseContext;
struct DatabaseState;

// The main table as a file for spreadsheet programs: one line per record shown in the table, in
// the table's order, with the table's columns and then the record's own fields. Semicolons
// between fields, UTF-8 with a byte-order mark and dates as dd.mm.yyyy, so that a spreadsheet set
// to Russian opens it as it stands; fields quoted as RFC 4180 says, lines ended by CR LF.
QByteArray TableCsvBytes(const DatabaseState& database);

// The titles of the columns, in order.
QStringList TableCsvTitles();

// Number of records the table shows, that is of lines below the title line.
int TableCsvRecordCount(const DatabaseState& database);

// One field as RFC 4180 writes it: in double quotes, inner quotes doubled, when it holds the
// separator, a quote or a line break; otherwise as it is.
QString CsvField(const QString& text);

// Writes the table to a CSV file whole (through a temporary file); false with a reason for the
// user when it could not be written.
bool WriteTableCsv(const DatabaseState& database, const QString& path, QString* error);

// "Файл" -> "Экспорт таблицы в CSV...": writes the table to the file the person chose and says
// how it went in the status panel, or in a message when there is nothing to write or the file
// could not be written.
bool ExportTableToCsv(const DatabaseContext& context, const QString& path);

} // namespace analyzer
