#include "app/folder_lock.h"

#include "util/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer {

namespace {

QString CleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A graph picture saved into the program folder leaves the same kind of temporary when its save
// is killed: "." + picture name + "." + six letters or digits.
bool IsPictureTemporary(const QString& name) {
    constexpr qsizetype Suffix = 7; // "." and six letters or digits
    if (name.size() <= 1 + Suffix) {
        return false;
    }
    const QString picture = name.mid(1, name.size() - 1 - Suffix);
    const bool jpeg = picture.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                      picture.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    return jpeg && IsAtomicWriteTemporaryOf(name, picture);
}

int RemoveMatching(const QString& folder, const std::function<bool(const QString&)>& ours) {
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours(name)) {
            continue;
        }
        // Only a plain file the writer made: a link of that name is not ours to follow.
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(path.constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace

SingleInstance::SingleInstance(const QString& programDir)
    : folder_(CleanFolder(programDir)),
      path_(QDir(programDir).filePath(QStringLiteral("Analyzer.lock"))) {}

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Reached(Step step) const {
    if (stepHook_) {
        stepHook_(step);
    }
}

SingleInstance::Result SingleInstance::Acquire() {
    if (fd_ >= 0) {
        return Result::Acquired;
    }
    const QByteArray native = QFile::encodeName(path_);
    // A holder letting go removes the file while it still holds the lock; whoever opened that
    // file meanwhile locks a name nobody else sees, and tries again with the new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // A folder that takes no writes can still be kept to one copy when the file is there.
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Result::CannotCreate;
        }
        Reached(Step::Opened);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR) {
                continue;
            }
            return error == EWOULDBLOCK ? Result::HeldByAnother : Result::CannotCreate;
        }
        Reached(Step::Locked);
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(native.constData(), &named) != 0 ||
            !SameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        // Who holds it, for a person who looks; nothing reads it back.
        const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd_, pid.constData(), pid.size());
        }
        // The lock of earlier versions kept a second file while it cleared a stale lock; one
        // left by a copy killed meanwhile means nothing now.
        ::unlink(QFile::encodeName(path_ + QStringLiteral(".rmlock")).constData());
        Reached(Step::Verified);
        return Result::Acquired;
    }
    return Result::HeldByAnother;
}

void SingleInstance::Release() {
    if (fd_ < 0) {
        return;
    }
    Reached(Step::Released);
    // Removed while still held, so that nobody takes the lock of a file about to vanish.
    ::unlink(QFile::encodeName(path_).constData());
    Reached(Step::Unlinked);
    ::close(fd_);
    fd_ = -1;
}

bool SingleInstance::Held() const {
    return fd_ >= 0;
}

QString SingleInstance::LockPath() const {
    return path_;
}

QString SingleInstance::Folder() const {
    return folder_;
}

int RemoveLeftoversOfWrites(const SingleInstance& lock, const QStringList& targets) {
    if (!lock.Held()) {
        return 0;
    }
    return RemoveMatching(lock.Folder(), [&](const QString& name) {
        return std::any_of(targets.cbegin(), targets.cend(),
                           [&](const QString& t) { return IsAtomicWriteTemporaryOf(name, t); });
    });
}

int RemoveLeftoverTemporaries(const ProgramPaths& paths, const SingleInstance& instance) {
    if (!instance.Held() || CleanFolder(paths.ProgramDir) != instance.Folder()) {
        return 0;
    }
    QStringList targets;
    for (const QString& file : {paths.SettingsPath, paths.DatabasePath, paths.ArchivePath,
                                paths.PortMapPath, paths.PipeGraphPath, paths.AccessCodesPath}) {
        targets << QFileInfo(file).fileName();
    }
    return RemoveMatching(instance.Folder(), [&](const QString& name) {
        return IsPictureTemporary(name) ||
               std::any_of(targets.cbegin(), targets.cend(),
                           [&](const QString& t) { return IsAtomicWriteTemporaryOf(name, t); });
    });
}

} // namespace analyzer
