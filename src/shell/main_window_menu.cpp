#include "shell/main_window_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <cstdlib>

namespace analyzer {

namespace {

using namespace MenuTrait;

constexpr unsigned Sep = SeparatorBefore;
constexpr unsigned Sends = SendsToAnalyzer;
// A service item carries both traits, 2 | 8 = 10: it is hidden until access is granted, and it is
// still disabled during an exchange once shown.
constexpr unsigned Service = ServiceOnly | SendsToAnalyzer;

// clang-format off
constexpr MenuEntry Table[] = {
    {"MainMenu", "FileMenu", "Файл", "", Submenu},
    {"FileMenu", "MenuItem2", "Сохранить базу данных в файле"},
    {"FileMenu", "MenuItem3", "Открыть файл базы данных", "Ctrl+O"},
    {"FileMenu", "MenuItemMergeDatabase", "Объединить с файлом базы данных..."},
    {"FileMenu", "MenuItem40", "Создать/обновить архив", "", Sep},
    {"FileMenu", "MenuItem41", "Восстановить базу данных из архива"},
    {"FileMenu", "MenuItem43", "Очистить базу данных", "", Sep},
    {"FileMenu", "MenuItem44", "Очистить архив базы данных"},
    {"FileMenu", "MenuItem17", "Очистить окно", "", Sep},
    {"FileMenu", "MenuItemDatabaseReport", "Отчёт по базе данных...", "", Sep},
    {"FileMenu", "MenuItemExportCsv", "Экспорт таблицы в CSV..."},
    {"FileMenu", "MenuItem11", "Выход", "", Sep},

    {"MainMenu", "AnalyzerMenu", "Анализатор", "", Submenu},
    {"AnalyzerMenu", "MenuItem21", "Считать данные из анализатора", "Ctrl+L", Sends},
    {"AnalyzerMenu", "MenuItem24", "Загрузить базу данных и считать данные из анализатора", "", Sends},
    {"AnalyzerMenu", "MenuItem84", "Считать служебную информацию", "", Sep | Sends},
    {"AnalyzerMenu", "MenuItem89", "Дамп памяти анализатора", "Ctrl+D", Sends},
    {"AnalyzerMenu", "MenuItem82", "Номер версии ПО", "", Sends},
    {"AnalyzerMenu", "MenuItem26", "Установка времени и даты", "", Sends},
    {"AnalyzerMenu", "MenuItem18", "Считать номер анализатора", "Ctrl+N", Sends},
    {"AnalyzerMenu", "MenuItem33", "Чтение/удаление данных индикатора", "", Sends},
    {"AnalyzerMenu", "MenuItem32", "Карта памяти анализатора", "Ctrl+M", Sends},
    {"AnalyzerMenu", "MenuItem25", "Удалить данные из памяти анализатора", "", Sep | Sends},
    {"AnalyzerMenu", "MenuItem80", "Установить выходные параметры анализатора", "Alt+P", Sep | Service},
    {"AnalyzerMenu", "MenuItem30", "Записать номер анализатора", "", Service},
    {"AnalyzerMenu", "MenuItem19", "Считать опорное", "", Service},
    {"AnalyzerMenu", "MenuItem20", "Считать время коррекции", "", Service},
    {"AnalyzerMenu", "MenuItem27", "Установить время коррекции", "", Service},
    {"AnalyzerMenu", "MenuItem28", "Установить опорное", "", Service},
    {"AnalyzerMenu", "MenuItem71", "Расчет виртуальной скорости коррозии в анализаторе", "", Sep | Submenu},
    {"MenuItem71", "MenuItem72", "Установить", "", Sends},
    {"MenuItem71", "MenuItem73", "Отменить", "", Sends},
    {"MenuItem71", "MenuItem74", "Проверить", "", Sends},
    {"AnalyzerMenu", "MenuItem76", "Индикация параметров часовой микросхемы", "", Submenu},
    {"MenuItem76", "MenuItem77", "Установить", "", Sends},
    {"MenuItem76", "MenuItem78", "Отменить", "", Sends},
    {"MenuItem76", "MenuItem79", "Проверить", "", Sends},
    {"AnalyzerMenu", "MenuItem29", "Ввести пароль доступа", "Ctrl+P", Sep},
    {"AnalyzerMenu", "MenuItem31", "Программирование ИКП", "Ctrl+I", Sep | Service},
    {"AnalyzerMenu", "MenuItem81", "Сброс инициализации ИКП", "", Sends},
    {"AnalyzerMenu", "MenuItem86", "Режим конфигурирования ПКТ-485А", "", Sep | Sends},

    {"MainMenu", "OptionsMenu", "Опции", "", Submenu},
    {"OptionsMenu", "MenuItem60", "Расчет виртуальной скорости коррозии", "", Checkable},
    {"OptionsMenu", "ColorsMenu", "Установка цветов", "", Sep | Submenu},
    {"ColorsMenu", "MenuItem47", "Окна программы"},
    {"ColorsMenu", "MenuItem48", "Фона таблицы", "", NeverShown},
    {"ColorsMenu", "MenuItem49", "Текста таблицы"},
    {"ColorsMenu", "MenuItem53", "Фон строки индикатора с нулевым износом"},
    {"ColorsMenu", "MenuItem58", "Фон строки индикатора с полным износом"},
    {"ColorsMenu", "MenuItem57", "Фон строки индикатора с частичным износом"},
    {"ColorsMenu", "MenuItem59", "Фон строки индикатора с ошибками"},
    {"ColorsMenu", "MenuItem52", "Фон незаполненной строки"},
    {"ColorsMenu", "MenuItem50", "Справка"},
    {"OptionsMenu", "MenuItem23", "Список СОМ портов"},
    {"OptionsMenu", "MenuItem88", "Старый протокол обмена", "", Sep | Checkable},

    {"MainMenu", "HelpMenu", "Справка", "", Submenu},
    {"HelpMenu", "MenuItem39", "Справка", "F1"},
    {"HelpMenu", "MenuItem22", "О программе"},
    {"HelpMenu", "MenuItem55", "Переменные окружения", "", Sep},
    {"HelpMenu", "MenuItemTrace", "Журнал обмена с анализатором...", "", Sep | Checkable},

    {"PopupMenu1", "MenuItem4", "Найти индикатор"},
    {"PopupMenu1", "MenuItem5", "Задать толщину стенки трубы"},
    {"PopupMenu1", "MenuItem6", "Редактировать текстовую информацию"},
    {"PopupMenu1", "MenuItem7", "Показать график с реальным расчетом"},
    {"PopupMenu1", "MenuItem75", "Показать график с виртуальным расчетом"},
    {"PopupMenu1", "MenuItemIndicatorCard", "Карточка индикатора..."},
    {"PopupMenu1", "MenuItem8", "Удалить запись"},
    {"PopupMenu1", "MenuItem9", "Переписать данные в анализатор", "", Sends},
    {"PopupMenu1", "MenuItem56", "Считать индивидуальные данные", "", Sends},
    {"PopupMenu1", "MenuItem45", "Справка"},
    {"PopupMenu1", "MenuItem83", "Очистить окно"},
    {"PopupMenu1", "MenuItem69", "Выйти из программы", "", Sep},

    {"PopupMenu2", "MenuItem61", "Загрузить базу данных"},
    {"PopupMenu2", "MenuItem62", "Считать данные из анализатора", "", Sends},
    {"PopupMenu2", "MenuItem63", "Загрузить базу данных и считать данные из анализатора", "", Sends},
    {"PopupMenu2", "MenuItem67", "Открыть справку", "", Sep},
    {"PopupMenu2", "MenuItem65", "Выйти из программы", "", Sep},
};
// clang-format on

[[noreturn]] void MenuMistake(const char* what, const QString& name) {
    // Ends the program instead of throwing, so that a wrong name cannot be caught and passed over.
    std::fprintf(stderr, "main menu: %s: %s\n", what, qUtf8Printable(name));
    std::abort();
}

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const MenuEntry> MainMenuTable() {
    return Table;
}

MainMenu::MainMenu(QMenuBar& bar, QWidget& window) {
    // The pop-ups have no row of their own in the table. They must be registered before the walk
    // so that rows naming them as parent find them.
    for (const char* popup : {"PopupMenu1", "PopupMenu2"}) {
        auto* menu = new QMenu(&window);
        menu->setObjectName(QLatin1String(popup));
        menus_.insert(QLatin1String(popup), menu);
    }
    for (const MenuEntry& entry : Table) {
        const QString parentName = QLatin1String(entry.parent);
        const QString name = QLatin1String(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QMenu* parent = menus_.value(parentName);
        // A null parent is right for "MainMenu" alone, which stands for the menu bar and is not in
        // menus_. For another name it means a misspelling or a submenu declared after its items.
        if (parent == nullptr && parentName != QLatin1String("MainMenu")) {
            MenuMistake("no menu", parentName);
        }
        // At the top level there is no menu to put a separator in, so the trait has no effect
        // there.
        if (parent != nullptr && (entry.traits & SeparatorBefore) != 0) {
            parent->addSeparator();
        }
        QAction* action = nullptr;
        if ((entry.traits & Submenu) != 0) {
            // FileMenu has the parent "MainMenu" and goes on the bar; ColorsMenu has the parent
            // OptionsMenu and is added inside that menu.
            QMenu* menu = parent != nullptr ? parent->addMenu(caption) : bar.addMenu(caption);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            // The submenu's own action goes into items_ like that of an item, which lets
            // UpdateEnabled grey a whole submenu.
            action = menu->menuAction();
        } else {
            // Parent is null for rows directly under "MainMenu", so such a row must carry the
            // Submenu trait, as the four in the table do.
            action = parent->addAction(caption);
            action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
            action->setCheckable((entry.traits & Checkable) != 0);
            action->setVisible((entry.traits & (ServiceOnly | NeverShown)) == 0);
            // Submenus are not entered here, so Wire refuses a handler for one with "no item".
            wired_.insert(name, false);
        }
        action->setObjectName(name);
        items_.insert(name, action);
    }
    // Nothing is wired yet, so this disables everything except the menus of the bar.
    UpdateEnabled();
}

QAction* MainMenu::Item(QAnyStringView name) const {
    return items_.value(name.toString());
}

QMenu* MainMenu::Menu(QAnyStringView name) const {
    return menus_.value(name.toString());
}

void MainMenu::Wire(const MenuHandler& handler) {
    const auto wired = wired_.find(handler.item);
    if (wired == wired_.end()) {
        MenuMistake("no item", handler.item);
    }
    // Without this check a second handler would simply be connected too, and one click would run
    // both.
    if (*wired) {
        MenuMistake("item answered twice", handler.item);
    }
    *wired = true;
    QAction* action = items_.value(handler.item);
    // The action is also the context object, so the connection ends with the action. Whatever the
    // handler refers to must stay alive as long as the item can be clicked.
    QObject::connect(action, &QAction::triggered, action, handler.run);
    // A full pass is needed, because the first wired item of a submenu enables the submenu as
    // well.
    UpdateEnabled();
}

// Changes visibility alone: a service item without a handler appears greyed. Repeated calls do no
// harm.
void MainMenu::ShowServiceItems() {
    for (const MenuEntry& entry : Table) {
        if ((entry.traits & ServiceOnly) != 0 && (entry.traits & NeverShown) == 0) {
            items_.value(QLatin1String(entry.name))->setVisible(true);
        }
    }
}

// Stores a flag and recomputes instead of saving old states, so repeated calls with the same value
// are harmless and an item wired during an exchange comes out right.
void MainMenu::SetAnalyzerItemsEnabled(bool enabled) {
    exchangeRunning_ = !enabled;
    UpdateEnabled();
}

// During an exchange the three items of VirtualSpeedMenu are disabled because they send, so the
// submenu is greyed with them, while ColorsMenu stays open if one of its items is wired.
void MainMenu::UpdateEnabled() {
    // Items first, then the submenus from the innermost out: the table declares a submenu before
    // its items, so walking it backwards meets every item before its menu.
    QHash<QString, bool> anyEnabled;
    for (auto entry = std::rbegin(Table); entry != std::rend(Table); ++entry) {
        const QString name = QLatin1String(entry->name);
        bool enabled = false;
        if ((entry->traits & Submenu) != 0) {
            // The menus of the menu bar always open, even while nothing in them answers.
            enabled =
                QLatin1String(entry->parent) == QLatin1String("MainMenu") || anyEnabled.value(name);
        } else {
            // A wired MenuItem21 is disabled while an exchange runs because it sends; a wired
            // MenuItem29 lacks that trait and stays enabled.
            enabled =
                wired_.value(name) && !(exchangeRunning_ && (entry->traits & SendsToAnalyzer) != 0);
        }
        items_.value(name)->setEnabled(enabled);
        if (enabled) {
            // An enabled submenu marks its parent too, so one live item opens the whole chain
            // above it.
            anyEnabled[QLatin1String(entry->parent)] = true;
        }
    }
}

} // namespace analyzer
