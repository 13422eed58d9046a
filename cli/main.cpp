// analyzer-cli: the program's companion for the command line. Reads the analyzer without the
// window (identify, download, dump, map), lists the serial ports, exports the table as CSV and
// merges database files.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "report/report_output.h"
#include "util/command_options.h"
#include "util/program_version.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

using namespace analyzer;
using namespace analyzer::cli;

namespace {

constexpr Subcommand Subcommands[] = {
    {"ports", "последовательные порты: номера COM, устройства и доступ к ним", RunPorts},
    {"identify", "найти анализатор: серийный номер, версия ПО, порт", RunIdentify},
    {"download", "считать все записи анализатора в файл базы данных", RunDownload},
    {"dump", "записать образ памяти анализатора (32768 байт) в файл", RunDump},
    {"map", "карта 500 страниц памяти и номера индикаторов", RunMap},
    {"export", "таблица файла базы данных в файл CSV для электронных таблиц", RunExport},
    {"report", "отчёт по файлу базы данных или карточки индикаторов в файл PDF", RunReport},
    {"merge", "объединить с файлом базы данных записи других файлов базы данных", RunMerge},
};

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for the whole run; an unknown name gives nullptr.
const Subcommand* FindSubcommand(const QString& name) {
    for (const Subcommand& command : Subcommands) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

QString OverviewText() {
    HelpPage page;
    page.usage = QStringLiteral("analyzer-cli КОМАНДА [параметры]");
    page.description = QStringLiteral(
        "Спутник программы для работы с анализатором индикаторов коррозионных процессов:\n"
        "считывает анализатор без окна программы, показывает порты, выгружает таблицу,\n"
        "объединяет файлы базы данных.");
    HelpSection commands{QStringLiteral("Команды"), {}};
    for (const Subcommand& command : Subcommands) {
        commands.entries.push_back(
            {QLatin1String(command.name), QString::fromUtf8(command.summary)});
    }
    CommandOptions options;
    options.OfferVersion();
    page.sections = {
        commands,
        options.OptionsSection(),
        {QStringLiteral("Коды выхода"),
         {{QStringLiteral("0"), QStringLiteral("выполнено")},
          {QStringLiteral("1"), QStringLiteral("ошибка анализатора, порта или файла")},
          {QStringLiteral("2"), QStringLiteral("ошибка в командной строке")}}},
    };
    page.closing = QStringLiteral("Параметры команды: analyzer-cli КОМАНДА --help или "
                                  "analyzer-cli help КОМАНДА.");
    return page.Text();
}

// For errors found before a command is chosen, so it points to the general help. PrintError turns
// the "$" into a line end.
int UsageError(const QString& text) {
    PrintError(text + QStringLiteral("$Справка: analyzer-cli --help"));
    return Exit::Usage;
}

} // namespace

int main(int argc, char** argv) {
    // Only a report paints, and painting needs fonts: the Gui application is made for it alone,
    // so that the other commands never look for a display.
    const bool paints = argc > 1 && std::strcmp(argv[1], "report") == 0;
    const std::unique_ptr<QCoreApplication> app =
        paints ? MakePaintingApplication(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Analyzer"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    // A closed pipe on standard output ends the tool by its write error, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return UsageError(QStringLiteral("не указана команда"));
    }
    const QString first = arguments.takeFirst();
    if (first == QStringLiteral("-h") || first == QStringLiteral("--help")) {
        std::fputs(OverviewText().toUtf8().constData(), stdout);
        return Exit::Done;
    }
    if (first == QStringLiteral("--version")) {
        PrintLine(QStringLiteral("analyzer-cli ") + QCoreApplication::applicationVersion());
        return Exit::Done;
    }
    if (first == QStringLiteral("help")) {
        if (arguments.isEmpty()) {
            std::fputs(OverviewText().toUtf8().constData(), stdout);
            return Exit::Done;
        }
        const Subcommand* command = FindSubcommand(arguments.first());
        if (command == nullptr || arguments.size() > 1) {
            return UsageError(QStringLiteral("нет такой команды: ") + arguments.join(' '));
        }
        return command->run({QStringLiteral("--help")});
    }
    const Subcommand* command = FindSubcommand(first);
    if (command == nullptr) {
        return UsageError(QStringLiteral("нет такой команды: ") + first);
    }
    return command->run(arguments);
}
