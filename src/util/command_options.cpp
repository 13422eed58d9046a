#include "util/command_options.h"

#include <algorithm>

namespace analyzer {

namespace {

// A terminal's 80 columns, less the last one, where some terminals wrap early.
constexpr qsizetype LineWidth = 79;
constexpr qsizetype EntryIndent = 2;
// A longer label puts its description on the lines below it.
constexpr qsizetype LongestLabelColumn = 30;

const QString HelpName = QStringLiteral("help");
const QString VersionName = QStringLiteral("version");

QStringList Wrapped(const QString& paragraph, qsizetype width) {
    QStringList lines;
    QString line;
    for (const QString& word : paragraph.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty() || lines.isEmpty()) {
        lines << line;
    }
    return lines;
}

QString SectionText(const HelpSection& section) {
    qsizetype column = 0;
    for (const HelpEntry& entry : section.entries) {
        column = std::max(column, entry.label.size() + 3);
    }
    column = std::min(column, LongestLabelColumn);
    const QString indent(EntryIndent + column, QLatin1Char(' '));
    QString text = section.heading + QStringLiteral(":\n");
    for (const HelpEntry& entry : section.entries) {
        const QStringList lines = Wrapped(entry.description, LineWidth - EntryIndent - column);
        QString head = QString(EntryIndent, QLatin1Char(' ')) + entry.label;
        if (entry.label.size() + 2 > column) {
            text += head + QLatin1Char('\n');
            head = indent;
        } else {
            head = head.leftJustified(EntryIndent + column);
        }
        for (const QString& line : lines) {
            QString out = head + line;
            while (out.endsWith(QLatin1Char(' '))) {
                out.chop(1);
            }
            text += out + QLatin1Char('\n');
            head = indent;
        }
    }
    return text;
}

// Paragraphs, apart where a line is empty, each filled to the line width.
QString FilledText(const QString& text) {
    QStringList paragraphs;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        paragraphs << Wrapped(paragraph, LineWidth).join(QLatin1Char('\n'));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

QString HelpPage::Text() const {
    QString text = QStringLiteral("Использование: ") + usage + QLatin1Char('\n');
    if (!description.isEmpty()) {
        text += QLatin1Char('\n') + FilledText(description) + QLatin1Char('\n');
    }
    for (const HelpSection& section : sections) {
        text += QLatin1Char('\n') + SectionText(section);
    }
    if (!closing.isEmpty()) {
        text += QLatin1Char('\n') + FilledText(closing) + QLatin1Char('\n');
    }
    return text;
}

QString OptionLabel(const OptionDeclaration& option) {
    QString label = QStringLiteral("--") + option.name;
    if (!option.valueName.isEmpty()) {
        label += QLatin1Char(' ') + option.valueName;
    }
    return label;
}

void CommandOptions::Add(OptionDeclaration option) {
    options_.push_back(std::move(option));
}

const OptionDeclaration* CommandOptions::Find(const QString& name) const {
    const auto it = std::find_if(options_.begin(), options_.end(),
                                 [&name](const OptionDeclaration& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

CommandOptions::Outcome CommandOptions::Parse(const QStringList& arguments) {
    values_.clear();
    allValues_.clear();
    error_.clear();
    const auto fail = [this](const QString& text) {
        error_ = text;
        return Outcome::Error;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            return Outcome::Help;
        }
        if (versionOffered_ && argument == QStringLiteral("--version")) {
            return Outcome::Version;
        }
        if (!argument.startsWith(QStringLiteral("--")) || argument.size() == 2) {
            return fail(QStringLiteral("лишний аргумент: ") + argument);
        }
        QString name = argument.mid(2);
        QString value;
        bool inlineValue = false;
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            value = name.mid(equals + 1);
            inlineValue = true;
            name.truncate(equals);
        }
        const OptionDeclaration* option = Find(name);
        if (option == nullptr) {
            return fail(QStringLiteral("неизвестный параметр: --") + name);
        }
        if (values_.count(name) != 0 && !option->repeatable) {
            return fail(QStringLiteral("параметр --") + name + QStringLiteral(" указан дважды"));
        }
        if (option->valueName.isEmpty()) {
            if (inlineValue) {
                return fail(QStringLiteral("параметр --") + name +
                            QStringLiteral(" не принимает значения"));
            }
            values_[name] = QString();
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                return fail(QStringLiteral("параметру --") + name +
                            QStringLiteral(" нужно значение ") + option->valueName);
            }
            value = arguments[++i];
        }
        if (value.isEmpty()) {
            return fail(QStringLiteral("пустое значение параметра --") + name);
        }
        values_[name] = value;
        allValues_[name].append(value);
    }
    return Outcome::Go;
}

bool CommandOptions::IsSet(const QString& name) const {
    return values_.count(name) != 0;
}

QString CommandOptions::Value(const QString& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? QString() : it->second;
}

QStringList CommandOptions::Values(const QString& name) const {
    const auto it = allValues_.find(name);
    return it == allValues_.end() ? QStringList() : it->second;
}

HelpSection CommandOptions::OptionsSection() const {
    HelpSection section{QStringLiteral("Параметры"), {}};
    for (const OptionDeclaration& option : options_) {
        section.entries.push_back({OptionLabel(option), option.description});
    }
    section.entries.push_back({QStringLiteral("-h, --") + HelpName, QStringLiteral("эта справка")});
    if (versionOffered_) {
        section.entries.push_back(
            {QStringLiteral("--") + VersionName, QStringLiteral("версия программы")});
    }
    return section;
}

} // namespace analyzer
