/*
 * Holds the options of one command, parses its arguments against them and prints help, errors and
 * results. A command registers its options first, then calls Parse, and only then asks for values;
 * the parser, the check for required options and the help text all work from the same list. Errors
 * are printed where they are found, so a caller only has to pass on the exit code. The free
 * functions at the end check a port name or a target folder and print for the commands.
 */
#include "cli/command_line.h"

#include "app/startup.h"
#include "link/port_directory.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace analyzer::cli {

namespace {

// Help is not kept in options_: Parse tests for it before any lookup, and HelpText adds it under
// this name to its own copy of the list.
const QString HelpName = QStringLiteral("help");

QString OptionLabel(const OptionSpec& option) {
    QString label = QStringLiteral("--") + option.name;
    if (!option.valueName.isEmpty()) {
        label += QLatin1Char(' ') + option.valueName;
    }
    return label;
}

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

// The order of the calls is the order in the help. Names must be unique: Find stops at the first
// match, so a second option of the same name would be listed but never used.
void CommandLine::Add(OptionSpec option) {
    options_.push_back(std::move(option));
}

void CommandLine::AddProgramDirOption() {
    Add({QStringLiteral("program-dir"), QStringLiteral("DIR"),
         QStringLiteral("папка файлов программы (Analyzer.ports, Analyzer.ini); по умолчанию та,\n"
                        "что выбирает программа: папка исполняемого файла, если в неё можно\n"
                        "писать, иначе ~/.local/share/Analyzer")});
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

// The pointer leads into options_ and holds until the next Add, which may move the elements.
const OptionSpec* CommandLine::Find(const QString& name) const {
    const auto it = std::find_if(options_.begin(), options_.end(),
                                 [&name](const OptionSpec& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
    // Values of an earlier call are dropped, so the check for duplicates below sees this call's
    // arguments only.
    values_.clear();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Answered as soon as it is reached, so the help needs no required options; a mistake
        // further left on the line is reported instead.
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            Write(stdout, HelpText());
            return Exit::Done;
        }
        // A bare "--" has size 2 and is refused like a plain word, as there are no positional
        // arguments.
        if (!argument.startsWith(QStringLiteral("--")) || argument.size() == 2) {
            return UsageError(QStringLiteral("лишний аргумент: ") + argument);
        }
        QString name = argument.mid(2);
        std::optional<QString> inlineValue;
        // Split at the first "=", so the value may contain more of them: "--out=a=b.bin" gives the
        // name "out" and the value "a=b.bin".
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            inlineValue = name.mid(equals + 1);
            name.truncate(equals);
        }
        const OptionSpec* option = Find(name);
        if (option == nullptr) {
            return UsageError(QStringLiteral("неизвестный параметр: --") + name);
        }
        if (values_.count(name) != 0) {
            return UsageError(QStringLiteral("параметр --") + name +
                              QStringLiteral(" указан дважды"));
        }
        if (option->valueName.isEmpty()) {
            if (inlineValue) {
                return UsageError(QStringLiteral("параметр --") + name +
                                  QStringLiteral(" не принимает значения"));
            }
            // The empty string only marks the option as given; IsSet looks for the key, not the
            // value.
            values_[name] = QString();
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                return UsageError(QStringLiteral("параметру --") + name +
                                  QStringLiteral(" нужно значение ") + option->valueName);
            }
            // The next argument is taken as it stands, even if it starts with dashes, and the
            // increment keeps the loop from reading it again as an option.
            inlineValue = arguments[++i];
        }
        // Catches "--out=" as well as an empty quoted argument, so a stored value is empty only
        // for options that take none.
        if (inlineValue->isEmpty()) {
            return UsageError(QStringLiteral("пустое значение параметра --") + name);
        }
        values_[name] = *inlineValue;
    }
    return std::nullopt;
}

bool CommandLine::IsSet(const QString& name) const {
    return values_.count(name) != 0;
}

// Empty both for an option that was not given and for one without a value; IsSet tells them apart.
QString CommandLine::Value(const QString& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? QString() : it->second;
}

// The exit code of UsageError is dropped here, so a caller that gets nothing has to return
// Exit::Usage itself and print no more.
std::optional<QString> CommandLine::Required(const QString& name) {
    if (!IsSet(name)) {
        const OptionSpec* option = Find(name);
        UsageError(QStringLiteral("не указан параметр ") +
                   (option != nullptr ? OptionLabel(*option) : QStringLiteral("--") + name));
        return std::nullopt;
    }
    return Value(name);
}

QString CommandLine::HelpText() const {
    QString text = QStringLiteral("Использование: analyzer-cli ") + synopsis_ +
                   QStringLiteral("\n\n") + description_ + QStringLiteral("\n\nПараметры:\n");
    std::vector<OptionSpec> shown = options_;
    shown.push_back({HelpName, {}, QStringLiteral("эта справка")});
    const auto labelOf = [](const OptionSpec& option) {
        return option.name == HelpName ? QStringLiteral("-h, --help") : OptionLabel(option);
    };
    qsizetype width = 0;
    for (const OptionSpec& option : shown) {
        width = std::max(width, labelOf(option).size());
    }
    // Three spaces follow the widest label, and continuation lines get two more for the margin, so
    // all descriptions share a column. With "--program-dir DIR" (17 characters) as the widest,
    // width is 20 and text starts after 22 characters.
    width += 3;
    for (const OptionSpec& option : shown) {
        const QString label = labelOf(option);
        const QStringList lines = option.description.split(QLatin1Char('\n'));
        text +=
            QStringLiteral("  ") + label.leftJustified(width) + lines.first() + QLatin1Char('\n');
        for (qsizetype k = 1; k < lines.size(); ++k) {
            text += QString(width + 2, QLatin1Char(' ')) + lines[k] + QLatin1Char('\n');
        }
    }
    return text;
}

int CommandLine::UsageError(const QString& text) const {
    Write(stderr, QStringLiteral("analyzer-cli ") + command_ + QStringLiteral(": ") + text +
                      QStringLiteral("\nСправка: analyzer-cli ") + command_ +
                      QStringLiteral(" --help\n"));
    return Exit::Usage;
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

void PrintError(const QString& text) {
    Write(stderr, QStringLiteral("analyzer-cli: ") +
                      QString(text).replace(QLatin1Char('$'), QLatin1Char('\n')) +
                      QLatin1Char('\n'));
}

void PrintLine(const QString& text) {
    Write(stdout, text + QLatin1Char('\n'));
}

} // namespace analyzer::cli
