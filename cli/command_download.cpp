// analyzer-cli download: every record of the analyzer merged into a database file by the
// program's own load ("Загрузить базу данных и считать данные из анализатора"), without the
// window.

#include "app/folder_lock.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/database_file.h"
#include "cli/tool_session.h"
#include "database/analyzer_load.h"

namespace analyzer::cli {

namespace {

// The note in brackets about rewritten and failed copies appears only when the analyzer held
// outdated records. The skipped count closes the line even when it is 0.
QString SummaryText(const MergeCounts& counts) {
    QString text = QStringLiteral("Новых: %1, обновлено: %2, без изменений: %3, устаревших в "
                                  "анализаторе: %4")
                       .arg(counts.added)
                       .arg(counts.updated)
                       .arg(counts.unchanged)
                       .arg(counts.outdated);
    if (counts.outdated != 0) {
        text += QStringLiteral(" (переписано в анализаторе: %1, с ошибкой: %2)")
                    .arg(counts.analyzerFixed)
                    .arg(counts.analyzerFailed);
    }
    return text + QStringLiteral(", пропущено: %1").arg(counts.skipped);
}

int Download(const CommandLine& line) {
    const QString database = line.Value(QStringLiteral("db"));
    const QString answer = line.IsSet(QStringLiteral("update-analyzer"))
                               ? line.Value(QStringLiteral("update-analyzer"))
                               : QStringLiteral("no");
    if (answer != QStringLiteral("yes") && answer != QStringLiteral("no")) {
        return line.UsageError(QStringLiteral("--update-analyzer ждет yes или no, а получил ") +
                               answer);
    }
    DatabaseFile file(database);
    if (!file.Claim(QStringLiteral("Считайте анализатор в программе или закройте её."))) {
        return Exit::Failure;
    }

    ToolSession tool(line);
    Session& session = tool.session();
    // In the program's own folder the command holds what the program would: its files' leftovers
    // go too, as at the program's start.
    RemoveLeftoverTemporaries(session.paths, file.Lock());
    if (!file.Read(session.database.IndicatorBase)) {
        return Exit::Failure;
    }
    if (const auto exit = tool.PrepareLink(line)) {
        return *exit;
    }
    tool.op().AnswerYesNo(answer == QStringLiteral("yes"),
                          QStringLiteral("--update-analyzer ") + answer);
    const LoadResult result = LoadFromAnalyzer(session.ForDatabase());
    if (result == LoadResult::LinkFailed || result == LoadResult::BadCount) {
        return tool.LinkFailure(); // the file is left as it was
    }
    const MergeCounts& counts = session.database.LastMerge;
    tool.bar().Clear();
    PrintLine(SummaryText(counts));
    if (!file.WriteIfChanged(session.database.IndicatorBase,
                             session.database.DatabaseWriteOptions)) {
        return Exit::Failure;
    }
    // Records left in the analyzer or copies not rewritten: done, but not all of it.
    return result == LoadResult::TableFull || counts.analyzerFailed != 0 ? Exit::Failure
                                                                         : Exit::Done;
}

} // namespace

int RunDownload(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("download"),
         QStringLiteral("download --db FILE [--update-analyzer yes|no] [--port COMn]"),
         QStringLiteral(
             "Считывает все записи анализатора и объединяет их с файлом базы данных по правилам\n"
             "программы: запись известного индикатора заменяет его строку, сохраняя толщину\n"
             "стенки трубы и текст; новый индикатор занимает первую пустую строку. Файл\n"
             "создается, если его нет, и записывается целиком через временный файл, только\n"
             "если база изменилась. Печатает, сколько записей новых, обновленных, без\n"
             "изменений, устаревших и пропущенных (база переполнена)."),
         {{QStringLiteral("db"), QStringLiteral("FILE"),
           QStringLiteral("файл базы данных программы (Analyzer.Fbd)")},
          {QStringLiteral("update-analyzer"), QStringLiteral("yes|no"),
           QStringLiteral("ответ на вопрос программы, когда в анализаторе нет дат, известных\n"
                          "базе: yes — переписать даты в анализаторе из базы, no — оставить\n"
                          "обе стороны как есть (по умолчанию)")}},
         SharedOptions::Link,
         {{QStringLiteral("db")}}},
        arguments, Download);
}

} // namespace analyzer::cli
