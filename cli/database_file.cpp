#include "cli/database_file.h"

#include "cli/command_line.h"
#include "database/database_files.h"

#include <QFileInfo>

namespace analyzer::cli {

DatabaseFile::DatabaseFile(const QString& given)
    : path_(QFileInfo(given).absoluteFilePath()), folder_(path_) {}

bool DatabaseFile::Claim(const QString& advice) {
    if (!FolderTakesFile(path_)) {
        return false;
    }
    if (folder_.Claim() == SingleInstance::Result::HeldByAnother) {
        PrintError(QStringLiteral("в папке ") + folder_.Folder() +
                   QStringLiteral(" работает программа: она перепишет файл базы данных при "
                                  "сохранении.$") +
                   advice);
        return false;
    }
    return true;
}

bool DatabaseFile::Read(IndicatorBase& base) {
    if (QFileInfo::exists(path_)) {
        const DatabaseReadResult read = ReadDatabaseFile(path_, base);
        if (!read.complete) {
            PrintError(QString(read.error).replace(QLatin1Char('\n'), QLatin1Char('$')));
            return false;
        }
    }
    read_ = DatabaseFileBytes(base);
    return true;
}

bool DatabaseFile::WriteIfChanged(const IndicatorBase& base, const AtomicWriteOptions& options) {
    const QByteArray bytes = DatabaseFileBytes(base);
    if (bytes == read_) {
        PrintLine(QStringLiteral("База данных не изменилась: ") + path_);
        return true;
    }
    QString error;
    if (!WriteFileAtomically(path_, bytes, &error, options)) {
        PrintError(QStringLiteral("файл ") + path_ + QStringLiteral(" не записан: ") + error +
                   QStringLiteral("$Файл на диске остался прежним."));
        return false;
    }
    PrintLine(QStringLiteral("База данных записана: ") + path_);
    read_ = bytes;
    return true;
}

} // namespace analyzer::cli
