#pragma once

#include <QString>

namespace analyzer {

// The two access codes: the service items of the analyzer menu and indicator programming.
enum class AccessCode { Service, Programming };

// The access codes live only as salted Argon2id hashes, one "name=hash" line each, in a file of
// the program folder that only its owner may read. Nothing compares or keeps a code in clear.
class AccessCodeStore {
public:
    explicit AccessCodeStore(QString path) : path_(std::move(path)) {}

    // Seven decimal digits, nothing else.
    static bool IsWellFormed(const QString& code);
    // The name of a code in the file and on the command line: "service", "programming".
    static QString Name(AccessCode which);

    // True only when a code of that kind is set and the answer is exactly it. A missing or
    // unreadable file, or a code never set, makes every answer wrong.
    bool Verify(AccessCode which, const QString& answer) const;
    bool IsSet(AccessCode which) const;
    // Stores the hash of a well-formed code, keeping the other code; false with a reason.
    bool Set(AccessCode which, const QString& code, QString* error) const;

    const QString& Path() const { return path_; }

private:
    QString path_;
};

// analyzer --set-access-code NAME: asks for the code twice without echo on the terminal (or
// reads two lines when the input is not a terminal) and stores it. Returns the exit code.
int SetAccessCodeFromTerminal(const AccessCodeStore& store, const QString& name);

} // namespace analyzer
