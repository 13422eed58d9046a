#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace analyzer {

// One line of a help section: an option ("--db FILE") or a command, and what it does.
struct HelpEntry {
    QString label;
    QString description; // one paragraph; the help wraps it to the terminal's 80 columns
};

struct HelpSection {
    QString heading; // "Параметры", printed with a colon
    std::vector<HelpEntry> entries;
};

// The help of a program or a command, in the one form every program of the suite prints and the
// manual pages are made from:
//
//   Использование: <usage>
//
//   <description>
//
//   <heading>:
//     <label>   <description>
class HelpPage {
public:
    QString usage;
    // Paragraphs, apart where a line is empty; the help fills each to 80 columns.
    QString description;
    std::vector<HelpSection> sections;
    QString closing; // paragraphs after the sections, as the description; may be empty

    QString Text() const;
};

// One option of a command line: "--name" or "--name VALUE".
struct OptionDeclaration {
    QString name;      // without the two dashes
    QString valueName; // empty for an option that takes no value
    QString description;
    bool repeatable = false; // may be given more than once; Values() has every value
};

// "--name VALUE", as the help and the messages write an option.
QString OptionLabel(const OptionDeclaration& option);

// The options of a command line and their parser, the same for every program of the suite: each
// option is written "--name VALUE" or "--name=VALUE"; "-h" or "--help" asks for the help and, where
// offered, "--version" for the version. Nothing else is taken, and the reason is told in Russian.
class CommandOptions {
public:
    void Add(OptionDeclaration option);
    void OfferVersion() { versionOffered_ = true; }

    enum class Outcome { Go, Help, Version, Error };
    // The arguments after the program's (or the command's) name. A help or version asked for
    // before any error ends the parsing there.
    Outcome Parse(const QStringList& arguments);
    // Why Parse gave Error, e.g. "неизвестный параметр: --verbose".
    const QString& Error() const { return error_; }

    bool IsSet(const QString& name) const;
    QString Value(const QString& name) const;
    // Every value of an option, in the order given (one for an option that is not repeatable).
    QStringList Values(const QString& name) const;
    const OptionDeclaration* Find(const QString& name) const;

    // "Параметры": every option in the order added, then the help and version options.
    HelpSection OptionsSection() const;

private:
    std::vector<OptionDeclaration> options_;
    std::map<QString, QString> values_;
    std::map<QString, QStringList> allValues_;
    QString error_;
    bool versionOffered_ = false;
};

} // namespace analyzer
