#include "database/table_csv.h"

#include "database/database_context.h"
#include "database/database_state.h"
#include "database/main_table.h"
#include "util/atomic_file.h"
#include "util/number_text.h"
#include "util/operator.h"

#include <QFileInfo>

#include <algorithm>

namespace analyzer {

namespace {

constexpr QChar Separator = QLatin1Char(';');
constexpr char LineEnd[] = "\r\n";
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int ElementDateCount = 15;

// A year byte of 0 is no date; the year is stored after 2000.
QString DateField(const DateSlot& date) {
    if (!date.IsSet()) {
        return {};
    }
    return QStringLiteral("%1.%2.%3")
        .arg(date.Day, 2, 10, QLatin1Char('0'))
        .arg(date.Month, 2, 10, QLatin1Char('0'))
        .arg(2000 + date.Year, 4, 10, QLatin1Char('0'));
}

// Rounded as the table shows it. A spreadsheet set to Russian reads "12,50" as a number;
// "12.50" it would take for a date.
QString DecimalField(double value) {
    return FixedText(value, 0, 2, Ties::AwayFromZero).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A typed text that starts like a formula would be run by the spreadsheet as one: the
// apostrophe in front keeps it a text.
QString TextField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front())) {
        return QLatin1Char('\'') + text;
    }
    return text;
}

QStringList RecordFields(int gridRow, const IndicatorRecord& r) {
    QStringList fields;
    // The table's columns, with the table's words.
    fields << QString::number(gridRow) << QString::number(r.IdNumber) << DateField(r.InitDate)
           << (r.ElementCount != 0 ? ProcessPercent(r).trimmed() : QString())
           << (r.PipeWall != 0.0 ? DecimalField(r.PipeWall) : QStringLiteral("Не определена"))
           << (r.AnalyzerNumber != 0 ? QString::number(r.AnalyzerNumber) : QStringLiteral("-"))
           << TextField(r.InfoText());
    // The record's own fields. Date slot 0 repeats the initialisation date and slot 16 the
    // identification number, so neither gets a column of its own.
    fields << DateField(r.MadeDate) << QString::number(std::max(r.ElementCount - 1, 0))
           << QString::number(r.ElementThickness)
           << (r.IsMonolith != 0 ? QStringLiteral("Монолитный") : QStringLiteral("Пластинчатый"))
           << QString::number(r.FirstThickness) << QString::number(r.ThicknessStep);
    for (int k = 1; k <= ElementDateCount; ++k) {
        fields << DateField(r.DateSlots[static_cast<size_t>(k)]);
    }
    return fields;
}

void AppendLine(QString& text, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            text += Separator;
        }
        text += CsvField(fields[i]);
    }
    text += QLatin1String(LineEnd);
}

} // namespace

QStringList TableCsvTitles() {
    QStringList titles;
    for (int column = 0; column < GridColumnCount; ++column) {
        titles << ColumnTitle(column);
    }
    titles << QStringLiteral("Дата выпуска") << QStringLiteral("Количество ЭИ")
           << QStringLiteral("Толщина ЭИ, мкм") << QStringLiteral("Тип ИКП")
           << QStringLiteral("Толщина первого ЭИ монолита, мкм")
           << QStringLiteral("Шаг изменения толщины ЭИ монолита, мкм");
    for (int k = 1; k <= ElementDateCount; ++k) {
        titles << QStringLiteral("Дата активации ЭИ ") + QString::number(k);
    }
    return titles;
}

QString CsvField(const QString& text) {
    const bool quoted = text.contains(Separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted) {
        return text;
    }
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

int TableCsvRecordCount(const DatabaseState& database) {
    int count = 0;
    for (int gridRow = 1; gridRow <= GridRowCount; ++gridRow) {
        if (database.RowMap[static_cast<size_t>(gridRow)] != 0) {
            ++count;
        }
    }
    return count;
}

QByteArray TableCsvBytes(const DatabaseState& database) {
    QString text;
    AppendLine(text, TableCsvTitles());
    for (int gridRow = 1; gridRow <= GridRowCount; ++gridRow) {
        const int row = database.RowMap[static_cast<size_t>(gridRow)];
        if (row != 0) {
            AppendLine(text, RecordFields(gridRow, database.IndicatorBase[row]));
        }
    }
    return QByteArray(ByteOrderMark) + text.toUtf8();
}

bool WriteTableCsv(const DatabaseState& database, const QString& path, QString* error) {
    return WriteFileAtomically(path, TableCsvBytes(database), error);
}

bool ExportTableToCsv(const DatabaseContext& context, const QString& path) {
    if (TableCsvRecordCount(context.state) == 0) {
        context.op.MessageDialog({}, QStringLiteral("Таблица пуста. Экспорт невозможен!"),
                                 DialogType::Warning, DialogButtons::Ok);
        context.op.SetStatus(BlankStatus());
        return false;
    }
    QString reason;
    if (!WriteTableCsv(context.state, path, &reason)) {
        context.op.SetStatus(BlankStatus());
        context.op.StandardError(QStringLiteral("Ошибка записи файла ") + path +
                                 QStringLiteral(":\n") + reason +
                                 QStringLiteral("\nФайл на диске остался прежним."));
        return false;
    }
    // The name alone: the status panel is narrow, and the folder was just chosen in the dialog.
    context.op.SetStatus(QStringLiteral("Таблица экспортирована в файл ") +
                         QFileInfo(path).fileName());
    return true;
}

} // namespace analyzer
