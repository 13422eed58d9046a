/*
 * Replaces a file by writing a uniquely named neighbour and renaming it over the target. The order
 * is write, flush, set the mode, close, rename, then flush the folder; a failure up to the rename
 * removes the temporary file and reports the system's reason. The name check builds its prefix
 * with the same helper as the writer, so the two agree on what a leftover looks like.
 */
#include "util/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The result is false in every case, so callers can return it directly.
bool fail(QString* error, const QString& path, int errorNumber) {
    if (error != nullptr) {
        *error = QStringLiteral("%1: %2").arg(path, systemReason(errorNumber));
    }
    return false;
}

// mkstemp replaces the X's with letters and digits.
constexpr int TemporarySuffixLength = 6;

QString TemporaryPrefix(const QString& target) {
    return QLatin1Char('.') + target + QLatin1Char('.');
}

// Flushing the folder makes the rename itself durable. Its outcome is not reported, as the new
// file is already in place.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         const AtomicWriteOptions& options) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Kept in a modifiable array because mkstemp writes the chosen name into it.
    QByteArray temp =
        QFile::encodeName(folder + QLatin1Char('/') + TemporaryPrefix(info.fileName()) +
                          QString(TemporarySuffixLength, QLatin1Char('X')));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return fail(error, path, errno);
    }
    // The error number is passed by value, so it is read before close and unlink can change errno.
    auto abandon = [&](int errorNumber) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error, path, errorNumber);
    };

    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts at byte 4096 with 5904 left.
        const ssize_t n = options.write ? options.write(fd, data, left) : ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A result of 0 sets no errno, so it is reported as a full disk.
            return abandon(n < 0 ? errno : ENOSPC);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (options.sync && ::fsync(fd) != 0) {
        return abandon(errno);
    }
    // mkstemp creates 0600; keep the old file's mode, or the usual one for a new file.
    struct stat old {};
    if (options.mode >= 0) {
        ::fchmod(fd, static_cast<mode_t>(options.mode) & 07777);
    } else if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The descriptor must not be closed a second time, so this failure does not go through
    // abandon.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return fail(error, path, e);
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return fail(error, path, e);
    }
    if (options.sync) {
        syncFolder(folder);
    }
    return true;
}

bool IsAtomicWriteTemporaryOf(const QString& name, const QString& target) {
    const QString prefix = TemporaryPrefix(target);
    // For target "a.db" the prefix ".a.db." has 6 characters, so a match has exactly 12.
    if (target.isEmpty() || name.size() != prefix.size() + TemporarySuffixLength ||
        !name.startsWith(prefix)) {
        return false;
    }
    for (const QChar c : QStringView(name).mid(prefix.size())) {
        const char16_t u = c.unicode();
        const bool letterOrDigit =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

} // namespace analyzer
