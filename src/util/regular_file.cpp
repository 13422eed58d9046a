#include "util/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer {

namespace {

QString KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return QStringLiteral("именованный канал");
    }
    if (S_ISDIR(mode)) {
        return QStringLiteral("папка");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("устройство");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("сокет");
    }
    return QStringLiteral("файл особого типа");
}

QString KindText(mode_t mode) {
    return QStringLiteral("это не обычный файл, а ") + KindOf(mode);
}

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileRead Refused(FileReadStatus status, QString reason) {
    FileRead read;
    read.status = status;
    read.reason = std::move(reason);
    return read;
}

} // namespace

QString FileReadText(const QString& path, const FileRead& read) {
    return path + QStringLiteral(": ") + read.reason;
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    const QByteArray native = QFile::encodeName(path);
    // Looked at before it is opened, so that nothing but a regular file is ever opened ...
    struct stat named {};
    if (::stat(native.constData(), &named) != 0) {
        const int error = errno;
        return Refused(error == ENOENT || error == ENOTDIR ? FileReadStatus::Missing
                                                           : FileReadStatus::Failed,
                       SystemText(error));
    }
    if (!S_ISREG(named.st_mode)) {
        return Refused(FileReadStatus::NotRegular, KindText(named.st_mode));
    }
    // ... and opened without waiting, then looked at again, in case a pipe took its place since.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return Refused(error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed,
                       SystemText(error));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        return Refused(FileReadStatus::NotRegular, KindText(mode));
    }
    FileRead read;
    read.status = FileReadStatus::Read;
    const qint64 wanted = maxBytes < 0 ? qint64{opened.st_size} : maxBytes;
    read.bytes.reserve(
        static_cast<qsizetype>(std::max<qint64>(0, std::min(wanted, qint64{1} << 30))));
    char chunk[65536];
    while (maxBytes < 0 || read.bytes.size() < maxBytes) {
        const size_t room = maxBytes < 0 ? sizeof chunk
                                         : static_cast<size_t>(std::min<qint64>(
                                               qint64{sizeof chunk}, maxBytes - read.bytes.size()));
        const ssize_t n = ::read(fd, chunk, room);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            read.status = FileReadStatus::Failed;
            read.reason = SystemText(error);
            return read;
        }
        if (n == 0) {
            break;
        }
        read.bytes.append(chunk, static_cast<qsizetype>(n));
    }
    ::close(fd);
    return read;
}

} // namespace analyzer
