#include "cli/command_line.h"

#include "app/startup.h"
#include "link/port_directory.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace analyzer::cli {

namespace {

// The flush after each write keeps standard output and standard error in the order of the calls,
// even when output goes to a file or a pipe.
void Write(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(QString command, QString synopsis, QString description)
    : command_(std::move(command)), synopsis_(std::move(synopsis)),
      description_(std::move(description)) {}

void CommandLine::Add(OptionDeclaration option) {
    options_.Add(std::move(option));
}

void CommandLine::AddProgramDirOption() {
    Add({QStringLiteral("program-dir"), QStringLiteral("DIR"),
         QStringLiteral("папка файлов программы (Analyzer.ports, Analyzer.ini); она должна\n"
                        "существовать. По умолчанию та, что выбирает программа: папка\n"
                        "исполняемого файла, если в неё можно писать, иначе\n"
                        "~/.local/share/Analyzer")});
}

void CommandLine::AddLinkOptions() {
    Add({QStringLiteral("port"), QStringLiteral("COMn"),
         QStringLiteral("искать анализатор только на этом порте (номера показывает\n"
                        "analyzer-cli ports); без него — как программа: сначала запомненный\n"
                        "порт, затем все свободные порты")});
    AddProgramDirOption();
    Add({QStringLiteral("trace"), QStringLiteral("FILE"),
         QStringLiteral("дописывать в FILE протокол обмена: каждый запрос и ответ в\n"
                        "шестнадцатеричном виде со временем, открытия и закрытия порта, ошибки")});
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
    switch (options_.Parse(arguments)) {
    case CommandOptions::Outcome::Go:
        break;
    case CommandOptions::Outcome::Help:
    case CommandOptions::Outcome::Version: // not offered: a subcommand has no version of its own
        Write(stdout, HelpText());
        return Exit::Done;
    case CommandOptions::Outcome::Error:
        return UsageError(options_.Error());
    }
    // A mistyped folder would become a new, empty program folder with a port map of its own.
    if (IsSet(QStringLiteral("program-dir"))) {
        const QString folder = Value(QStringLiteral("program-dir"));
        const QFileInfo info(folder);
        if (!info.exists()) {
            return UsageError(QStringLiteral("папки программы ") + folder +
                              QStringLiteral(" нет; укажите существующую папку"));
        }
        if (!info.isDir()) {
            return UsageError(folder + QStringLiteral(" — не папка; укажите папку программы"));
        }
    }
    return std::nullopt;
}

bool CommandLine::IsSet(const QString& name) const {
    return options_.IsSet(name);
}

QString CommandLine::Value(const QString& name) const {
    return options_.Value(name);
}

QStringList CommandLine::Values(const QString& name) const {
    return options_.Values(name);
}

std::optional<QString> CommandLine::Required(const QString& name) {
    if (!IsSet(name)) {
        const OptionDeclaration* option = options_.Find(name);
        UsageError(QStringLiteral("не указан параметр ") +
                   (option != nullptr ? OptionLabel(*option) : QStringLiteral("--") + name));
        return std::nullopt;
    }
    return Value(name);
}

std::optional<QString> CommandLine::RequiredOutput(const QString& name, const QString& inputName) {
    const auto output = Required(name);
    if (output &&
        QFileInfo(Value(inputName)).absoluteFilePath() == QFileInfo(*output).absoluteFilePath()) {
        UsageError(QStringLiteral("--") + name + QStringLiteral(" назван тот же файл, что и --") +
                   inputName);
        return std::nullopt;
    }
    return output;
}

QString CommandLine::HelpText() const {
    HelpPage page;
    page.usage = QStringLiteral("analyzer-cli ") + synopsis_;
    page.description = description_;
    page.sections.push_back(options_.OptionsSection());
    return page.Text();
}

int CommandLine::UsageError(const QString& text) const {
    Write(stderr, QStringLiteral("analyzer-cli ") + command_ + QStringLiteral(": ") + text +
                      QStringLiteral("\nСправка: analyzer-cli ") + command_ +
                      QStringLiteral(" --help\n"));
    return Exit::Usage;
}

int RunCommand(const CommandDeclaration& declared, const QStringList& arguments,
               const std::function<int(const CommandLine& line)>& command) {
    CommandLine line(declared.name, declared.synopsis, declared.description);
    for (const OptionDeclaration& option : declared.options) {
        line.Add(option);
    }
    switch (declared.shared) {
    case SharedOptions::None:
        break;
    case SharedOptions::ProgramDir:
        line.AddProgramDirOption();
        break;
    case SharedOptions::Link:
        line.AddLinkOptions();
        break;
    }
    if (const auto exit = line.Parse(arguments)) {
        return *exit;
    }
    for (const RequiredOption& option : declared.required) {
        const auto given = option.notSameFileAs.isEmpty()
                               ? line.Required(option.name)
                               : line.RequiredOutput(option.name, option.notSameFileAs);
        if (!given) {
            return Exit::Usage;
        }
    }
    return command(line);
}

// At most three digits match, so toInt cannot overflow, and the upper limit is tested afterwards.
// "com7" gives 7; "COM0" and "COM07" fail the pattern; "COM256" matches it but is over the limit.
std::optional<int> ParsePortOption(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int number = match.captured(1).toInt();
    if (number > PortDirectory::MaxPortNumber) {
        return std::nullopt;
    }
    return number;
}

bool FolderTakesFile(const QString& path) {
    // A bare file name resolves to the current directory, so that is the folder tested for
    // "image.bin".
    const QString folder = QFileInfo(path).absolutePath();
    if (IsFolderWritable(folder)) {
        return true;
    }
    PrintError(QStringLiteral("в папку ") + folder + QStringLiteral(" нельзя записать файл"));
    return false;
}

void PrintError(const QString& text, FILE* stream) {
    Write(stream, QStringLiteral("analyzer-cli: ") +
                      QString(text).replace(QLatin1Char('$'), QLatin1Char('\n')) +
                      QLatin1Char('\n'));
}

void PrintLine(const QString& text) {
    Write(stdout, text + QLatin1Char('\n'));
}

} // namespace analyzer::cli
