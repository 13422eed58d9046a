#include "app/access_codes.h"

#include "util/atomic_file.h"
#include "util/regular_file.h"
#include "util/secret_text.h"

#include <QByteArrayList>

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace analyzer {

namespace {

bool sodiumReady() {
    // sodium_init returns 1 when the library is already initialized and a negative value on
    // failure. The static runs it once, so a failure stays in force until the program ends.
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

// The first line with the name wins. Trimming drops a carriage return left by an editor; an empty
// result stands for both a missing line and a line without a hash.
QByteArray storedHash(const QString& path, AccessCode which) {
    const QByteArray prefix = AccessCodeStore::Name(which).toLatin1() + '=';
    for (const QByteArray& line : readLines(path)) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}

// A line typed as a secret, kept in a buffer of fixed size (a growing string would leave its
// shorter copies behind) and wiped when it goes.
struct SecretLine {
    static constexpr size_t Capacity = 64;
    char bytes[Capacity]{};
    size_t length = 0;
    bool tooLong = false;

    SecretLine() = default;
    SecretLine(const SecretLine&) = delete;
    SecretLine& operator=(const SecretLine&) = delete;
    ~SecretLine() { WipeMemory(bytes, sizeof bytes); }

    bool operator==(const SecretLine& other) const {
        return length == other.length && tooLong == other.tooLong &&
               sodium_memcmp(bytes, other.bytes, Capacity) == 0;
    }
};

// One line from standard input, without echo when it is a terminal. Read a byte at a time
// with read(2): the standard library's input buffer would keep the line after it was wiped.
void readSecretLine(const char* prompt, SecretLine& line) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n != 1 || c == '\n') {
            break;
        }
        if (line.length < SecretLine::Capacity) {
            line.bytes[line.length++] = c;
        } else {
            line.tooLong = true;
        }
    }
    WipeMemory(&c, sizeof c);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    std::fputc('\n', stderr);
}

} // namespace

bool AccessCodeStore::IsWellFormed(const QString& code) {
    if (code.size() != 7) {
        return false;
    }
    for (const QChar c : code) {
        // Comparing with '0' and '9' admits ASCII digits only; digits of other scripts are
        // refused.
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
    QByteArray given = answer.toUtf8();
    const bool same = crypto_pwhash_str_verify(hash.constData(), given.constData(),
                                               static_cast<unsigned long long>(given.size())) == 0;
    WipeBytes(given);
    return same;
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
    WipeBytes(given);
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
    SecretLine first;
    SecretLine second;
    readSecretLine("Новый код доступа (семь цифр): ", first);
    readSecretLine("Повторите код доступа: ", second);
    if (!(first == second)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(QStringLiteral("Коды не совпадают.")));
        return 1;
    }
    // A line too long for the buffer is no seven digits; Set says so.
    QString code = first.tooLong
                       ? QStringLiteral("-")
                       : QString::fromUtf8(first.bytes, static_cast<qsizetype>(first.length));
    QString error;
    const bool stored = store.Set(which, code, &error);
    WipeText(code);
    if (!stored) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    std::fprintf(stderr, "%s\n",
                 qUtf8Printable(QStringLiteral("Код доступа сохранен в ") + store.Path()));
    return 0;
}

} // namespace analyzer
