// analyzer-cli: the program's companion for the command line. Reads the analyzer without the
// window (identify, download, dump, map), lists the serial ports and exports the table as CSV.

#include "cli/cli_commands.h"
#include "cli/command_line.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iterator>

using namespace analyzer::cli;

namespace {

// Looks up the first argument in one table of commands and hands the remaining arguments to the
// function found there, whose result becomes the exit code of the process. The lookup and the
// general help both go through this table, so an entry here is enough to make a command callable
// and listed. The tool's own options count only in first place; whatever follows a command's name
// is left to that command's parser.
constexpr Subcommand Subcommands[] = {
    {"ports", "последовательные порты: номера COM, устройства и доступ к ним", RunPorts},
    {"identify", "найти анализатор: серийный номер, версия ПО, порт", RunIdentify},
    {"download", "считать все записи анализатора в файл базы данных", RunDownload},
    {"dump", "записать образ памяти анализатора (32768 байт) в файл", RunDump},
    {"map", "карта 500 страниц памяти и номера индикаторов", RunMap},
    {"export", "таблица файла базы данных в файл CSV для электронных таблиц", RunExport},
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
    QString text = QStringLiteral(
        "Использование: analyzer-cli КОМАНДА [параметры]\n\n"
        "Спутник программы для работы с анализатором индикаторов коррозионных процессов:\n"
        "считывает анализатор без окна программы, показывает порты, выгружает таблицу.\n\n"
        "Команды:\n");
    for (const Subcommand& command : Subcommands) {
        // The negative width pads on the right, so the summaries line up: "ports" gets five
        // spaces. The summaries are Cyrillic and must be decoded as UTF-8, while Latin-1 is enough
        // for the ASCII names.
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.name), -10)
                    .arg(QString::fromUtf8(command.summary));
    }
    text += QStringLiteral("\nanalyzer-cli КОМАНДА --help — параметры команды.\n"
                           "Коды выхода: 0 — выполнено; 1 — ошибка анализатора, порта или файла;\n"
                           "2 — ошибка в командной строке.\n");
    return text;
}

// For errors found before a command is chosen, so it points to the general help. PrintError turns
// the "$" into a line end.
int UsageError(const QString& text) {
    PrintError(text + QStringLiteral("$Справка: analyzer-cli --help"));
    return Exit::Usage;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Analyzer"));
    QCoreApplication::setApplicationVersion(QStringLiteral("12.05.17"));
    // A closed pipe on standard output ends the tool by its write error, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);

    // arguments() needs the application object created above; its first element is the program's
    // own name, hence mid(1).
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return UsageError(QStringLiteral("не указана команда"));
    }
    // Taken out of the list, so the command receives only what follows its name.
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
        // Just one name is accepted: "help dump map" is refused, and the message shows both words.
        if (command == nullptr || arguments.size() > 1) {
            return UsageError(QStringLiteral("нет такой команды: ") + arguments.join(' '));
        }
        // "help dump" runs as "dump --help", so a command's help text has a single source.
        return command->run({QStringLiteral("--help")});
    }
    const Subcommand* command = FindSubcommand(first);
    if (command == nullptr) {
        return UsageError(QStringLiteral("нет такой команды: ") + first);
    }
    return command->run(arguments);
}
