// analyzer-cli export: a database file's table as CSV, as "Файл" -> "Экспорт таблицы в CSV..."
// writes it.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/output_folder.h"
#include "cli/tool_session.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "database/table_csv.h"

#include <QFileInfo>

namespace analyzer::cli {

namespace {

int Export(const CommandLine& line) {
    const QString database = line.Value(QStringLiteral("db"));
    const QString output = line.Value(QStringLiteral("csv"));

    ToolSession tool(line, ToolSession::Folder::None);
    Session& session = tool.session();
    if (!ReadDatabaseArgument(database, session.database.IndicatorBase)) {
        return Exit::Failure;
    }
    RefreshTable(session.ForDatabase());
    // As the dump: the leftovers of a killed export go when the folder is free.
    OutputFolder folder(output);
    folder.Claim();
    QString error;
    if (!WriteTableCsv(session.database, output, &error)) {
        PrintError(QStringLiteral("файл ") + output + QStringLiteral(" не записан: ") + error);
        return Exit::Failure;
    }
    PrintLine(QStringLiteral("Записей в таблице: ") +
              QString::number(TableCsvRecordCount(session.database)) +
              QStringLiteral(", записано в ") + output);
    return Exit::Done;
}

} // namespace

int RunExport(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("export"),
         QStringLiteral("export --db FILE --csv OUT"),
         QStringLiteral(
             "Записывает таблицу файла базы данных в OUT: по строке на каждую запись в\n"
             "порядке таблицы программы, с её колонками и всеми полями записи. Разделитель\n"
             "\";\", кодировка UTF-8 с меткой порядка байтов, даты дд.мм.гггг — электронные\n"
             "таблицы с русскими настройками открывают файл сразу. OUT записывается целиком\n"
             "через временный файл."),
         {{QStringLiteral("db"), QStringLiteral("FILE"),
           QStringLiteral("файл базы данных программы (Analyzer.Fbd или архив Analyzer.Fbda)")},
          {QStringLiteral("csv"), QStringLiteral("OUT"), QStringLiteral("файл CSV")}},
         SharedOptions::None,
         {{QStringLiteral("db")}, {QStringLiteral("csv"), QStringLiteral("db")}}},
        arguments, Export);
}

} // namespace analyzer::cli
