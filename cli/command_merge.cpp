// analyzer-cli merge: the records of other database files merged into one, by the rules of
// "Файл" -> "Объединить с файлом базы данных...", without the window.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/conflict_question.h"
#include "cli/database_file.h"
#include "cli/tool_session.h"
#include "database/database_merge.h"

#include <memory>
#include <unistd.h>

namespace analyzer::cli {

namespace {

const QString Unchanged = QStringLiteral("Файл базы данных не изменён.");

int Merge(const CommandLine& line) {
    const QString database = line.Value(QStringLiteral("db"));
    const QString conflicts = line.Value(QStringLiteral("conflicts"));
    if (line.IsSet(QStringLiteral("conflicts")) && conflicts != QStringLiteral("ours") &&
        conflicts != QStringLiteral("theirs")) {
        return line.UsageError(QStringLiteral("--conflicts ждет ours или theirs, а получил ") +
                               conflicts);
    }
    DatabaseFile file(database);
    if (!file.Claim(QStringLiteral("Объедините файлы в программе или закройте её."))) {
        return Exit::Failure;
    }

    ToolSession tool(line, ToolSession::Folder::None);
    Session& session = tool.session();
    IndicatorBase& base = session.database.IndicatorBase;
    if (!file.Read(base)) {
        return Exit::Failure;
    }
    // Every file is read and checked before the first record is merged.
    std::vector<std::pair<QString, MergeSource>> sources;
    for (const QString& from : line.Values(QStringLiteral("from"))) {
        MergeSource source = ReadMergeSource(from);
        if (!source.error.isEmpty()) {
            PrintError(source.error + QLatin1Char('$') + Unchanged);
            return Exit::Failure;
        }
        sources.emplace_back(from, std::move(source));
    }

    std::unique_ptr<MergeDecider> decider;
    TerminalConflictQuestion* question = nullptr;
    RefusedConflicts* refusal = nullptr;
    if (line.IsSet(QStringLiteral("conflicts"))) {
        decider = std::make_unique<FixedConflictAnswer>(conflicts == QStringLiteral("theirs"));
    } else if (::isatty(STDIN_FILENO) != 0) {
        auto asking = std::make_unique<TerminalConflictQuestion>(stdin, stderr);
        question = asking.get();
        decider = std::move(asking);
    } else {
        auto refusing = std::make_unique<RefusedConflicts>();
        refusal = refusing.get();
        decider = std::move(refusing);
    }

    // Printed once the merge is whole: a cancelled one leaves nothing on standard output.
    QStringList summary;
    bool full = false;
    for (const auto& [from, source] : sources) {
        if (question != nullptr) {
            question->SetSourceName(from);
        }
        if (refusal != nullptr) {
            refusal->SetSourceName(from);
        }
        const MergeResult result = MergeRecords(base, source.records, *decider);
        if (result.end == MergeEnd::Cancelled) {
            if (refusal == nullptr || !refusal->Refused()) {
                PrintError(QStringLiteral("объединение прервано.$") + Unchanged);
            }
            return Exit::Failure;
        }
        summary << from + QStringLiteral(": ") + MergeSummaryItems(result.counts).join(u", ");
        if (result.end == MergeEnd::TableFull) {
            PrintError(
                QStringLiteral("База данных переполнена! Объединение остановлено на файле ") +
                from + QLatin1Char('.'));
            full = true;
            break;
        }
    }
    for (const QString& line : summary) {
        PrintLine(line);
    }

    if (!file.WriteIfChanged(base, session.database.DatabaseWriteOptions)) {
        return Exit::Failure;
    }
    // The records merged before the table filled up are written; the rest were left out.
    return full ? Exit::Failure : Exit::Done;
}

} // namespace

int RunMerge(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("merge"),
         QStringLiteral(
             "merge --db FILE --from OTHER [--from OTHER ...] [--conflicts ours|theirs]"),
         QStringLiteral(
             "Объединяет с файлом базы данных FILE записи других файлов базы данных или архивов\n"
             "(например, с других компьютеров) по правилам программы: запись индикатора,\n"
             "который уже есть в базе, заменяет его строку, если знает все даты, известные\n"
             "базе; текст и толщина стенки трубы берутся оттуда, где они есть; новый индикатор\n"
             "занимает первую пустую строку. Где текст или толщина стенки в базе и в файле\n"
             "различаются, решает --conflicts, а без него — ответ на терминале; без терминала\n"
             "такое расхождение решить некому, и ничего не записывается. Если база\n"
             "переполнится, записи, объединенные до того, записываются в FILE, а команда\n"
             "кончается с кодом 1.\n\n"
             "Файлы OTHER читаются и проверяются целиком до объединения: файл не того размера\n"
             "или с невозможной записью отвергается, и FILE не меняется. FILE создается, если\n"
             "его нет, и записывается целиком через временный файл, только если база\n"
             "изменилась. Для каждого файла печатается, сколько записей новых, обновленных, без\n"
             "изменений, устаревших и с расхождениями."),
         {{QStringLiteral("db"), QStringLiteral("FILE"),
           QStringLiteral("файл базы данных, в который объединяются записи (Analyzer.Fbd)")},
          {QStringLiteral("from"), QStringLiteral("OTHER"),
           QStringLiteral("файл базы данных или архив, записи которого добавляются;\n"
                          "можно указать несколько раз, файлы берутся по порядку"),
           true},
          {QStringLiteral("conflicts"), QStringLiteral("ours|theirs"),
           QStringLiteral("ответ на все расхождения текста и толщины стенки трубы: ours —\n"
                          "оставить как в базе, theirs — взять из файла")}},
         SharedOptions::None,
         {{QStringLiteral("db")}, {QStringLiteral("from")}}},
        arguments, Merge);
}

} // namespace analyzer::cli
