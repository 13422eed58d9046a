#include "database/database_actions.h"

#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "database/database_context.h"
#include "database/database_files.h"
#include "database/database_merge.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "database/merge_conflict_window.h"
#include "database/table_csv.h"
#include "database/text_edit_window.h"
#include "link/analyzer_link.h"
#include "util/operator.h"
#include "widgets/save_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <utility>

namespace analyzer {

DatabaseActions::DatabaseActions(const DatabaseContext& context, MainWindowHost& host,
                                 MainTableView& table)
    : Fedit(new TFedit(context, &host.Window())), MergeConflict(new TMergeConflict(&host.Window())),
      context_(context), table_(table), window_(host.Window()) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    exportFolder_ = QDir(documents).exists() ? documents : QDir::homePath();
    mergeFolder_ = exportFolder_;
}

QString DatabaseActions::AskExportPath(const QString& proposedPath) {
    return AskSaveFileName(&window_, QStringLiteral("Экспорт таблицы в CSV"), proposedPath,
                           QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)"),
                           QStringLiteral("csv"));
}

QString DatabaseActions::AskMergePath() {
    return AskOpenFileName(&window_, QStringLiteral("Объединить с файлом базы данных"),
                           mergeFolder_,
                           QStringLiteral("База данных (*.Fbd *.Fbda);;Все файлы (*)"));
}

std::vector<MenuHandler> DatabaseActions::Handlers() {
    std::vector<MenuHandler> handlers = ClickHandlers(
        *this, {
                   {"MenuItem2", &DatabaseActions::MenuItem2Click},
                   {"MenuItem3", &DatabaseActions::MenuItem3Click},
                   {"MenuItemMergeDatabase", &DatabaseActions::MenuItemMergeDatabaseClick},
                   {"MenuItem40", &DatabaseActions::MenuItem40Click},
                   {"MenuItem41", &DatabaseActions::MenuItem41Click},
                   {"MenuItem43", &DatabaseActions::MenuItem43Click},
                   {"MenuItem44", &DatabaseActions::MenuItem44Click},
                   {"MenuItem17", &DatabaseActions::MenuItem17Click},
                   {"MenuItemExportCsv", &DatabaseActions::MenuItemExportCsvClick},
                   {"MenuItem21", &DatabaseActions::MenuItem21Click},
                   {"MenuItem24", &DatabaseActions::MenuItem24Click},
                   {"MenuItem4", &DatabaseActions::MenuItem4Click},
                   {"MenuItem5", &DatabaseActions::MenuItem5Click},
                   {"MenuItem6", &DatabaseActions::MenuItem6Click},
                   {"MenuItem8", &DatabaseActions::MenuItem8Click},
                   {"MenuItem9", &DatabaseActions::MenuItem9Click},
                   {"MenuItem83", &DatabaseActions::MenuItem83Click},
                   {"MenuItem61", &DatabaseActions::MenuItem61Click},
                   {"MenuItem62", &DatabaseActions::MenuItem62Click},
                   {"MenuItem63", &DatabaseActions::MenuItem63Click},
               });
    for (MenuHandler& handler : handlers) {
        handler.run = [this, click = std::move(handler.run)] {
            // An item that would start another exchange, or change the table under a running
            // load, waits until the exchange is over.
            if (context_.link.Busy()) {
                return;
            }
            click();
            // Enter in the main window then opens the selected line's graph.
            table_.setFocus(Qt::OtherFocusReason);
        };
    }
    return handlers;
}

void DatabaseActions::MenuItem2Click() {
    SaveDatabase(context_);
}

void DatabaseActions::MenuItem3Click() {
    LoadDatabase(context_);
}

void DatabaseActions::MenuItemMergeDatabaseClick() {
    const QString path = AskMergePath();
    if (path.isEmpty()) {
        return;
    }
    mergeFolder_ = QFileInfo(path).absolutePath();
    MergeConflict->SetSourceName(QFileInfo(path).fileName());
    MergeDatabaseFile(context_, path, *MergeConflict);
}

// Shares the action of MenuItem3, so a change there applies to both menus.
void DatabaseActions::MenuItem61Click() {
    MenuItem3Click();
}

void DatabaseActions::MenuItem40Click() {
    UpdateArchive(context_);
}

void DatabaseActions::MenuItem41Click() {
    RestoreFromArchive(context_);
}

void DatabaseActions::MenuItem43Click() {
    ClearDatabaseFile(context_);
}

void DatabaseActions::MenuItem44Click() {
    ClearArchiveFile(context_);
}

void DatabaseActions::MenuItem17Click() {
    ClearTableWindow(context_);
}

void DatabaseActions::MenuItemExportCsvClick() {
    const QString path =
        AskExportPath(QDir(exportFolder_).filePath(QStringLiteral("Analyzer.csv")));
    if (path.isEmpty()) {
        return;
    }
    exportFolder_ = QFileInfo(path).absolutePath();
    ExportTableToCsv(context_, path);
}

void DatabaseActions::MenuItem83Click() {
    MenuItem17Click();
}

void DatabaseActions::MenuItem21Click() {
    context_.op.Repaint();
    ReadAnalyzerIntoTable(context_);
}

void DatabaseActions::MenuItem62Click() {
    ReadAnalyzerIntoTable(context_);
}

void DatabaseActions::MenuItem24Click() {
    LoadDatabaseAndAnalyzer(context_);
}

void DatabaseActions::MenuItem63Click() {
    MenuItem24Click();
}

void DatabaseActions::MenuItem4Click() {
    FindIndicator(context_);
}

void DatabaseActions::MenuItem5Click() {
    SetPipeWall(context_);
}

// The window is created once in the constructor and reused for each edit.
void DatabaseActions::MenuItem6Click() {
    Fedit->EditSelectedRecord();
}

void DatabaseActions::MenuItem8Click() {
    DeleteSelectedRecord(context_);
}

void DatabaseActions::MenuItem9Click() {
    WriteSelectedRecordToAnalyzer(context_);
}

} // namespace analyzer
