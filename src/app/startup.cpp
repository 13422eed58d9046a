#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace analyzer {

// Creating or replacing a file changes the directory itself, which takes both write and search
// permission on it.
bool IsFolderWritable(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    return !folder.isEmpty() && QFileInfo(folder).isDir() &&
           ::access(native.constData(), W_OK | X_OK) == 0;
}

QString ChooseProgramDir(const QString& executableDir, const QString& commandLineDir,
                         const QString& userDataDir, const FolderWritable& writable) {
    // The given folder is taken without checking that it exists or can be written. Making it
    // absolute keeps it valid if the current directory changes later.
    if (!commandLineDir.isEmpty()) {
        return QDir(commandLineDir).absolutePath();
    }
    if (!IsInstalledExecutableDir(executableDir) && writable(executableDir)) {
        return executableDir;
    }
    return userDataDir;
}

QString ChooseDemoProgramDir(const QString& commandLineDir, const QString& userDataDir) {
    if (!commandLineDir.isEmpty()) {
        return QDir(commandLineDir).absolutePath();
    }
    return QDir(userDataDir).filePath(QStringLiteral("demo"));
}

// Both signs are needed: /usr/bin counts when /usr/share/analyzer exists, while a build folder
// that merely happens to be called bin does not.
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
        // A file that does not exist yet is no obstacle, since the folder check above covers
        // creating it.
        if (QFileInfo::exists(file) && ::access(QFile::encodeName(file).constData(), W_OK) != 0) {
            return false;
        }
    }
    return true;
}

bool DisableCoreDumps() {
    const rlimit none{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

} // namespace analyzer
