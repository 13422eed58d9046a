#include "app/startup.h"

#include "util/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace analyzer {

bool IsFolderWritable(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    return !folder.isEmpty() && QFileInfo(folder).isDir() &&
           ::access(native.constData(), W_OK | X_OK) == 0;
}

QString ChooseProgramDir(const QString& executableDir, const QString& commandLineDir,
                         const QString& userDataDir, const FolderWritable& writable) {
    if (!commandLineDir.isEmpty()) {
        return QDir(commandLineDir).absolutePath();
    }
    if (!IsInstalledExecutableDir(executableDir) && writable(executableDir)) {
        return executableDir;
    }
    return userDataDir;
}

bool IsInstalledExecutableDir(const QString& executableDir) {
    const QDir dir(executableDir);
    return dir.dirName() == QStringLiteral("bin") &&
           QFileInfo(dir.filePath(QStringLiteral("../share/analyzer"))).isDir();
}

QString FindHelpDir(const QString& executableDir) {
    // An installed program finds its own prefix's help whatever the session's data folders are
    // (a prefix under /opt, a custom XDG_DATA_HOME).
    for (const QString& relative :
         {QStringLiteral("help"), QStringLiteral("../share/analyzer/help")}) {
        const QString dir = QDir::cleanPath(QDir(executableDir).filePath(relative));
        if (QFileInfo(dir).isDir()) {
            return dir;
        }
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("analyzer/help"), QStandardPaths::LocateDirectory);
}

bool ProgramFilesWritable(const ProgramPaths& paths) {
    if (!IsFolderWritable(paths.ProgramDir)) {
        return false;
    }
    for (const QString& file : {paths.SettingsPath, paths.DatabasePath, paths.ArchivePath}) {
        if (QFileInfo::exists(file) && ::access(QFile::encodeName(file).constData(), W_OK) != 0) {
            return false;
        }
    }
    return true;
}

SingleInstance::SingleInstance(const QString& programDir)
    : path_(QDir(programDir).filePath(QStringLiteral("Analyzer.lock"))) {}

SingleInstance::Result SingleInstance::Acquire() {
    lock_ = std::make_unique<QLockFile>(path_);
    // No time-based staleness: a lock is stale only when its process is gone.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return Result::Acquired;
    }
    const bool held = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return held ? Result::HeldByAnother : Result::CannotCreate;
}

bool SingleInstance::Held() const {
    return lock_ != nullptr && lock_->isLocked();
}

namespace {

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

} // namespace

int RemoveLeftoverTemporaries(const ProgramPaths& paths, const SingleInstance& instance) {
    if (!instance.Held()) {
        return 0;
    }
    QStringList targets;
    for (const QString& file : {paths.SettingsPath, paths.DatabasePath, paths.ArchivePath,
                                paths.PortMapPath, paths.PipeGraphPath, paths.AccessCodesPath}) {
        targets << QFileInfo(file).fileName();
    }
    const QDir folder(paths.ProgramDir);
    int removed = 0;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool ours = IsPictureTemporary(name) ||
                          std::any_of(targets.cbegin(), targets.cend(), [&](const QString& t) {
                              return IsAtomicWriteTemporaryOf(name, t);
                          });
        if (!ours) {
            continue;
        }
        // Only a plain file the writer made: a link of that name is not ours to follow.
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(path.constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}

QString SingleInstance::LockPath() const {
    return path_;
}

} // namespace analyzer
