#include "database/database_files.h"

#include "app/session.h"
#include "database/database_texts.h"
#include "database/main_table.h"
#include "util/atomic_file.h"
#include "util/regular_file.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace analyzer {

namespace {

struct FileRole {
    QString path;
    QString notFound;     // warning when loading a missing file
    QString loadedStatus; // PanelPB4 after a load
    QString updateQuestion;
    QString savedStatus;
    QString clearQuestion;
    QString clearedStatus;
};

FileRole databaseRole(const Session& session) {
    return {session.paths.DatabasePath,
            QStringLiteral("Файл базы данных не найден!"),
            QStringLiteral("Данные загружены из файла."),
            QStringLiteral("Вы хотите обновить базу данных?"),
            QStringLiteral("База данных сохранена."),
            QStringLiteral("Вы хотите удалить содержимое базы данных?"),
            QStringLiteral("База данных очищена.")};
}

FileRole archiveRole(const Session& session) {
    return {session.paths.ArchivePath,
            QStringLiteral("Файл архивной базы данных не найден!"),
            QStringLiteral("Данные загружены из архива."),
            QStringLiteral("Вы хотите обновить архивную базу данных?"),
            QStringLiteral("Архив обновлен."),
            QStringLiteral("Вы хотите удалить содержимое архивной базы данных?"),
            QStringLiteral("Архивная база данных очищена.")};
}

bool askYesNoCancel(Session& session, const QString& question) {
    return session.op.MessageDialog({}, question, DialogType::Confirmation,
                                    DialogButtons::YesNoCancel) == DialogResult::Yes;
}

bool loadFrom(Session& session, const FileRole& role) {
    SelectGridRow(session, 1);
    if (!QFileInfo::exists(role.path)) {
        session.op.MessageDialog({}, role.notFound, DialogType::Warning, DialogButtons::Ok);
        session.op.SetStatus(BlankStatus());
        return false;
    }
    const auto result = ReadDatabaseFile(role.path, session.database.IndicatorBase);
    if (result.rowsRead > 0) {
        RefreshTable(session); // rows already replaced are shown as they are now
    }
    if (!result.complete) {
        session.op.SetStatus(BlankStatus());
        session.op.StandardError(result.error);
        return false;
    }
    session.database.DatabaseLoaded = true;
    session.op.SetStatus(role.loadedStatus);
    return true;
}

bool writeReportingErrors(Session& session, const QString& path, const QByteArray& bytes) {
    QString reason;
    if (WriteFileAtomically(path, bytes, &reason, session.database.DatabaseWriteOptions)) {
        return true;
    }
    session.op.SetStatus(BlankStatus());
    session.op.StandardError(QStringLiteral("Ошибка записи файла ") + path + QStringLiteral(":\n") +
                             reason + QStringLiteral("\nФайл на диске остался прежним."));
    return false;
}

SaveResult saveTo(Session& session, const FileRole& role) {
    if (QFileInfo::exists(role.path) && !askYesNoCancel(session, role.updateQuestion)) {
        session.op.SetStatus(BlankStatus());
        return SaveResult::Declined;
    }
    if (!HasFilledRow(session.database.IndicatorBase)) {
        session.op.MessageDialog({}, QStringLiteral("База данных пуста. Вывод в файл невозможен!"),
                                 DialogType::Error, DialogButtons::Ok);
        session.op.SetStatus(BlankStatus());
        return SaveResult::EmptyTable;
    }
    if (!writeReportingErrors(session, role.path,
                              DatabaseFileBytes(session.database.IndicatorBase))) {
        return SaveResult::Failed;
    }
    session.op.SetStatus(role.savedStatus);
    return SaveResult::Written;
}

void clearFile(Session& session, const FileRole& role) {
    if (!QFileInfo::exists(role.path)) {
        ShowCodeError(session, CodeFileNotFound);
        session.op.SetStatus(BlankStatus());
        return;
    }
    if (!askYesNoCancel(session, role.clearQuestion)) {
        session.op.SetStatus(BlankStatus());
        return;
    }
    if (writeReportingErrors(session, role.path, QByteArray(DatabaseFileSize, '\0'))) {
        session.op.SetStatus(role.clearedStatus);
    }
}

} // namespace

QByteArray DatabaseFileBytes(const IndicatorBase& base) {
    QByteArray bytes(DatabaseFileSize, Qt::Uninitialized);
    char* out = bytes.data();
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        const auto record = base[row].ToBytesLE();
        std::memcpy(out, record.data(), record.size());
        out += record.size();
    }
    return bytes;
}

int ReadDatabaseRows(std::span<const uint8_t> bytes, IndicatorBase& base) {
    const size_t size = std::min(bytes.size(), static_cast<size_t>(DatabaseFileSize));
    const int whole = static_cast<int>(size / IndicatorRecord::Size);
    for (int k = 0; k < whole; ++k) {
        base[k + 1] = IndicatorRecord::FromBytesLE(
            bytes.subspan(static_cast<size_t>(k) * IndicatorRecord::Size)
                .first<IndicatorRecord::Size>());
    }
    return whole;
}

DatabaseReadResult ReadDatabaseFile(const QString& path, IndicatorBase& base) {
    DatabaseReadResult result;
    // A pipe or a device of that name would hang the read or never end: refused unopened.
    const FileRead file = ReadRegularFile(path, DatabaseFileSize);
    const QString heading = QStringLiteral("Ошибка чтения файла ") + path + QStringLiteral(":\n");
    if (file.status == FileReadStatus::Missing || file.status == FileReadStatus::NotRegular) {
        result.error = heading + file.reason;
        return result;
    }
    const QByteArray& bytes = file.bytes;
    const bool readFailed = file.status == FileReadStatus::Failed;
    const int whole = ReadDatabaseRows(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())},
        base);
    result.rowsRead = whole;
    result.complete = whole == IndicatorBase::RowCount;
    if (readFailed) {
        result.complete = false;
        result.error = heading + file.reason + QStringLiteral("\nПрочитано записей: ") +
                       QString::number(whole) + QStringLiteral(" из 5000.");
    } else if (!result.complete) {
        result.error = heading + QStringLiteral("файл короче 960000 байт (") +
                       QString::number(bytes.size()) +
                       QStringLiteral(" байт), прочитано записей: ") + QString::number(whole) +
                       QStringLiteral(" из 5000.");
    }
    return result;
}

bool HasFilledRow(const IndicatorBase& base) {
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        if (base[row].IdNumber != 0 && base[row].MadeDate.IsSet()) {
            return true;
        }
    }
    return false;
}

bool LoadDatabase(Session& session) {
    return loadFrom(session, databaseRole(session));
}

bool RestoreFromArchive(Session& session) {
    return loadFrom(session, archiveRole(session));
}

SaveResult SaveDatabase(Session& session) {
    const SaveResult result = saveTo(session, databaseRole(session));
    if (result == SaveResult::Written) {
        session.database.UnsavedAnalyzerData = false;
    }
    return result;
}

SaveResult UpdateArchive(Session& session) {
    return saveTo(session, archiveRole(session));
}

void ClearDatabaseFile(Session& session) {
    clearFile(session, databaseRole(session));
}

void ClearArchiveFile(Session& session) {
    clearFile(session, archiveRole(session));
}

CloseAction CloseProgramDecision(Session& session) {
    if (session.database.UnsavedAnalyzerData && !session.database.DatabaseLoaded) {
        const int answer = session.op.MessageDialog(
            {},
            QStringLiteral("Завершение работы программы. Файл базы данных не был загружен.$"
                           "Программа содержит только данные из анализатора.$"
                           "Данные в файле могут быть утеряны. Все равно продолжить сохранение?"),
            DialogType::Warning, DialogButtons::YesNoCancel);
        if (answer == DialogResult::No) {
            return CloseAction::SaveSettingsAndEnd;
        }
        if (answer != DialogResult::Yes) {
            return CloseAction::Stay; // Cancel, or the dialog closed without an answer
        }
        return SaveDatabase(session) == SaveResult::Failed ? CloseAction::Stay
                                                           : CloseAction::SaveSettingsAndEnd;
    }
    if (session.database.UnsavedAnalyzerData && session.database.DatabaseLoaded) {
        const int answer = session.op.MessageDialog(
            {}, QStringLiteral("База данных изменена. Сохранить её в измененном виде ?"),
            DialogType::Warning, DialogButtons::YesNoCancel);
        if (answer == DialogResult::Yes) {
            if (SaveDatabase(session) == SaveResult::Failed) {
                return CloseAction::Stay;
            }
        } else if (answer != DialogResult::No) {
            return CloseAction::Stay;
        }
    }
    return CloseAction::SaveSettingsAndEnd;
}

} // namespace analyzer
