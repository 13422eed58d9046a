#include "app/access_codes.h"

#include "util/atomic_file.h"
#include "util/regular_file.h"

#include <QByteArrayList>

#include <sodium.h>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace analyzer {

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The "name=hash" lines of the file; an unreadable file, or a pipe in its place, reads as empty.
QList<QByteArray> readLines(const QString& path) {
    const FileRead file = ReadRegularFile(path);
    if (file.status != FileReadStatus::Read) {
        return {};
    }
    return file.bytes.split('\n');
}

QByteArray storedHash(const QString& path, AccessCode which) {
    const QByteArray prefix = AccessCodeStore::Name(which).toLatin1() + '=';
    for (const QByteArray& line : readLines(path)) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}

// One line from standard input, without echo when it is a terminal.
std::string readSecretLine(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        line.push_back(static_cast<char>(c));
    }
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    std::fputc('\n', stderr);
    return line;
}

void wipe(std::string& secret) {
    if (!secret.empty()) {
        sodium_memzero(secret.data(), secret.size());
    }
    secret.clear();
}

} // namespace

bool AccessCodeStore::IsWellFormed(const QString& code) {
    if (code.size() != 7) {
        return false;
    }
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString AccessCodeStore::Name(AccessCode which) {
    return which == AccessCode::Service ? QStringLiteral("service") : QStringLiteral("programming");
}

bool AccessCodeStore::IsSet(AccessCode which) const {
    return !storedHash(path_, which).isEmpty();
}

bool AccessCodeStore::Verify(AccessCode which, const QString& answer) const {
    const QByteArray hash = storedHash(path_, which);
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || !sodiumReady()) {
        return false;
    }
    const QByteArray given = answer.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), given.constData(),
                                    static_cast<unsigned long long>(given.size())) == 0;
}

bool AccessCodeStore::Set(AccessCode which, const QString& code, QString* error) const {
    if (!IsWellFormed(code)) {
        if (error != nullptr) {
            *error = QStringLiteral("Код доступа должен состоять из семи цифр.");
        }
        return false;
    }
    if (!sodiumReady()) {
        if (error != nullptr) {
            *error = QStringLiteral("Библиотека libsodium не запустилась.");
        }
        return false;
    }
    QByteArray given = code.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int hashed =
        crypto_pwhash_str(hash, given.constData(), static_cast<unsigned long long>(given.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(given.data(), static_cast<size_t>(given.size()));
    if (hashed != 0) {
        if (error != nullptr) {
            *error = QStringLiteral("Не хватило памяти для вычисления хеша кода.");
        }
        return false;
    }

    // Keep the other code's line as it is.
    const QByteArray own = Name(which).toLatin1() + '=';
    QByteArray text;
    for (const QByteArray& line : readLines(path_)) {
        if (!line.trimmed().isEmpty() && !line.startsWith(own)) {
            text += line + '\n';
        }
    }
    text += own + QByteArray(hash) + '\n';
    AtomicWriteOptions options;
    options.mode = 0600;
    return WriteFileAtomically(path_, text, error, options);
}

int SetAccessCodeFromTerminal(const AccessCodeStore& store, const QString& name) {
    AccessCode which{};
    if (name == AccessCodeStore::Name(AccessCode::Service)) {
        which = AccessCode::Service;
    } else if (name == AccessCodeStore::Name(AccessCode::Programming)) {
        which = AccessCode::Programming;
    } else {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(QStringLiteral("Укажите service или programming.")));
        return 2;
    }
    std::string first = readSecretLine("Новый код доступа (семь цифр): ");
    std::string second = readSecretLine("Повторите код доступа: ");
    const bool same = first == second;
    const QString code = QString::fromStdString(first);
    wipe(first);
    wipe(second);
    if (!same) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(QStringLiteral("Коды не совпадают.")));
        return 1;
    }
    QString error;
    if (!store.Set(which, code, &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    std::fprintf(stderr, "%s\n",
                 qUtf8Printable(QStringLiteral("Код доступа сохранен в ") + store.Path()));
    return 0;
}

} // namespace analyzer
