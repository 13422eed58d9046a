#pragma once

#include "database/database_context.h"
#include "widgets/subsystem_actions.h"

#include <QString>

namespace analyzer {

class MainTableView;
class TFedit;
class TMergeConflict;

// The indicator database's part of the main window: the "Файл" items, the loading items of
// "Анализатор" and the table's pop-up menus, with the text edit window.
class DatabaseActions final : public SubsystemActions {
public:
    DatabaseActions(const DatabaseContext& context, MainWindowHost& host, MainTableView& table);

    // Each item does nothing while an exchange waits for its reply (the menus stay live then),
    // and gives the table the keyboard back when it is done.
    std::vector<MenuHandler> Handlers() override;

    // MenuItem2 "Сохранить базу данных в файле"
    void MenuItem2Click();
    // MenuItem3 "Открыть файл базы данных"
    void MenuItem3Click();
    // MenuItemMergeDatabase "Объединить с файлом базы данных..."
    void MenuItemMergeDatabaseClick();
    // MenuItem40 "Создать/обновить архив"
    void MenuItem40Click();
    // MenuItem41 "Восстановить базу данных из архива"
    void MenuItem41Click();
    // MenuItem43 "Очистить базу данных"
    void MenuItem43Click();
    // MenuItem44 "Очистить архив базы данных"
    void MenuItem44Click();
    // MenuItem17 "Очистить окно"
    void MenuItem17Click();
    // MenuItemExportCsv "Экспорт таблицы в CSV..."
    void MenuItemExportCsvClick();
    // MenuItem21 "Считать данные из анализатора"
    void MenuItem21Click();
    // MenuItem24 "Загрузить базу данных и считать данные из анализатора"
    void MenuItem24Click();
    // MenuItem4 "Найти индикатор"
    void MenuItem4Click();
    // MenuItem5 "Задать толщину стенки трубы"
    void MenuItem5Click();
    // MenuItem6 "Редактировать текстовую информацию"
    void MenuItem6Click();
    // MenuItem8 "Удалить запись"
    void MenuItem8Click();
    // MenuItem9 "Переписать данные в анализатор"
    void MenuItem9Click();
    // MenuItem83 "Очистить окно"
    void MenuItem83Click();
    // MenuItem61 "Загрузить базу данных"
    void MenuItem61Click();
    // MenuItem62 "Считать данные из анализатора"
    void MenuItem62Click();
    // MenuItem63 "Загрузить базу данных и считать данные из анализатора"
    void MenuItem63Click();

    TFedit* Fedit;                 // the text edit window of MenuItem6
    TMergeConflict* MergeConflict; // the conflict question of MenuItemMergeDatabase

private:
    // The save dialog of the CSV export: the chosen file, empty when the person cancels.
    QString AskExportPath(const QString& proposedPath);
    // The open dialog of the merge: the chosen file, empty when the person cancels.
    QString AskMergePath();

    DatabaseContext context_;
    MainTableView& table_;
    QWidget& window_;
    QString exportFolder_; // where the last export went; the next one is proposed there
    QString mergeFolder_;  // where the last merged file was; the next dialog opens there
};

} // namespace analyzer
