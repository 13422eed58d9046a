#include "database/database_files.h"

#include "app/program_paths.h"
#include "database/database_context.h"
#include "database/database_state.h"
#include "database/database_texts.h"
#include "database/main_table.h"
#include "util/atomic_file.h"
#include "util/operator.h"
#include "util/regular_file.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace analyzer {

namespace {

// What differs between the database and the archive. The initialisers below fill it by position,
// so fields must keep this order or messages end up in the wrong place.
struct FileRole {
    QString path;
    QString notFound;     // warning when loading a missing file
    QString loadedStatus; // PanelPB4 after a load
    QString updateQuestion;
    QString savedStatus;
    QString clearQuestion;
    QString clearedStatus;
};

FileRole databaseRole(const DatabaseContext& context) {
    return {context.paths.DatabasePath,
            QStringLiteral("Файл базы данных не найден!"),
            QStringLiteral("Данные загружены из файла."),
            QStringLiteral("Вы хотите обновить базу данных?"),
            QStringLiteral("База данных сохранена."),
            QStringLiteral("Вы хотите удалить содержимое базы данных?"),
            QStringLiteral("База данных очищена.")};
}

FileRole archiveRole(const DatabaseContext& context) {
    return {context.paths.ArchivePath,
            QStringLiteral("Файл архивной базы данных не найден!"),
            QStringLiteral("Данные загружены из архива."),
            QStringLiteral("Вы хотите обновить архивную базу данных?"),
            QStringLiteral("Архив обновлен."),
            QStringLiteral("Вы хотите удалить содержимое архивной базы данных?"),
            QStringLiteral("Архивная база данных очищена.")};
}

bool askYesNoCancel(const DatabaseContext& context, const QString& question) {
    return context.op.MessageDialog({}, question, DialogType::Confirmation,
                                    DialogButtons::YesNoCancel) == DialogResult::Yes;
}

bool loadFrom(const DatabaseContext& context, const FileRole& role) {
    SelectGridRow(context, 1);
    if (!QFileInfo::exists(role.path)) {
        context.op.MessageDialog({}, role.notFound, DialogType::Warning, DialogButtons::Ok);
        context.op.SetStatus(BlankStatus());
        return false;
    }
    const auto result = ReadDatabaseFile(role.path, context.state.IndicatorBase);
    if (result.rowsRead > 0) {
        RefreshTable(context); // rows already replaced are shown as they are now
    }
    if (!result.complete) {
        context.op.SetStatus(BlankStatus());
        context.op.StandardError(result.error);
        return false;
    }
    context.state.DatabaseLoaded = true;
    context.op.SetStatus(role.loadedStatus);
    return true;
}

bool writeReportingErrors(const DatabaseContext& context, const QString& path,
                          const QByteArray& bytes) {
    QString reason;
    if (WriteFileAtomically(path, bytes, &reason, context.state.DatabaseWriteOptions)) {
        return true;
    }
    context.op.SetStatus(BlankStatus());
    context.op.StandardError(QStringLiteral("Ошибка записи файла ") + path + QStringLiteral(":\n") +
                             reason + QStringLiteral("\nФайл на диске остался прежним."));
    return false;
}

SaveResult saveTo(const DatabaseContext& context, const FileRole& role) {
    if (QFileInfo::exists(role.path) && !askYesNoCancel(context, role.updateQuestion)) {
        context.op.SetStatus(BlankStatus());
        return SaveResult::Declined;
    }
    if (!HasFilledRow(context.state.IndicatorBase)) {
        context.op.MessageDialog({}, QStringLiteral("База данных пуста. Вывод в файл невозможен!"),
                                 DialogType::Error, DialogButtons::Ok);
        context.op.SetStatus(BlankStatus());
        return SaveResult::EmptyTable;
    }
    if (!writeReportingErrors(context, role.path, DatabaseFileBytes(context.state.IndicatorBase))) {
        return SaveResult::Failed;
    }
    context.op.SetStatus(role.savedStatus);
    return SaveResult::Written;
}

void clearFile(const DatabaseContext& context, const FileRole& role) {
    if (!QFileInfo::exists(role.path)) {
        ShowCodeError(context, CodeFileNotFound);
        context.op.SetStatus(BlankStatus());
        return;
    }
    if (!askYesNoCancel(context, role.clearQuestion)) {
        context.op.SetStatus(BlankStatus());
        return;
    }
    if (writeReportingErrors(context, role.path, QByteArray(DatabaseFileSize, '\0'))) {
        context.op.SetStatus(role.clearedStatus);
    }
}

} // namespace

QByteArray DatabaseFileBytes(const IndicatorBase& base) {
    // The bytes start out uninitialised, so the loop has to cover them all: RowCount times the
    // record size must equal DatabaseFileSize, 5000 * 192 = 960000.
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
        // Both the number and the manufacture date are required; a table whose rows have numbers
        // but no dates counts as empty for saving.
        if (base[row].IdNumber != 0 && base[row].MadeDate.IsSet()) {
            return true;
        }
    }
    return false;
}

bool LoadDatabase(const DatabaseContext& context) {
    return loadFrom(context, databaseRole(context));
}

bool RestoreFromArchive(const DatabaseContext& context) {
    return loadFrom(context, archiveRole(context));
}

SaveResult SaveDatabase(const DatabaseContext& context) {
    const SaveResult result = saveTo(context, databaseRole(context));
    if (result == SaveResult::Written) {
        context.state.UnsavedAnalyzerData = false;
    }
    return result;
}

SaveResult UpdateArchive(const DatabaseContext& context) {
    return saveTo(context, archiveRole(context));
}

void ClearDatabaseFile(const DatabaseContext& context) {
    clearFile(context, databaseRole(context));
}

void ClearArchiveFile(const DatabaseContext& context) {
    clearFile(context, archiveRole(context));
}

CloseAction CloseProgramDecision(const DatabaseContext& context) {
    if (context.state.UnsavedAnalyzerData && !context.state.DatabaseLoaded) {
        const int answer = context.op.MessageDialog(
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
        return SaveDatabase(context) == SaveResult::Failed ? CloseAction::Stay
                                                           : CloseAction::SaveSettingsAndEnd;
    }
    if (context.state.UnsavedAnalyzerData && context.state.DatabaseLoaded) {
        const int answer = context.op.MessageDialog(
            {}, QStringLiteral("База данных изменена. Сохранить её в измененном виде ?"),
            DialogType::Warning, DialogButtons::YesNoCancel);
        if (answer == DialogResult::Yes) {
            if (SaveDatabase(context) == SaveResult::Failed) {
                return CloseAction::Stay;
            }
        } else if (answer != DialogResult::No) {
            return CloseAction::Stay;
        }
    }
    return CloseAction::SaveSettingsAndEnd;
}

} // namespace analyzer
