#include "shell/analyzer_application.h"
#include "shell/main_window.h"
#include "shell/main_window_menu.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"
#include "widgets/panel_pb.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Points the program at the temporary folder, so Analyzer.ini is read from and written to
    // there. Write that file before calling this. The caller owns the window and may make several
    // in turn on the same folder, which is how the placement test restarts the program.
    std::unique_ptr<TMain> makeWindow() {
        auto window =
            std::make_unique<TMain>(clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), ""));
        window->SetUnattended(true);
        return window;
    }

    // The folder and clock outlive the window, which is a local of the test body and is gone
    // before the fixture's members are destroyed.
    test::TempProgramDir dir;
    test::TestClock clock;
};

// The menu as the person sees it: "-" for a separator, "(hidden)" for an invisible item.
QStringList describe(const QMenu* menu) {
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        // Separators are dealt with first because they have no caption or state to report.
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line = action->text();
        if (!action->shortcut().isEmpty()) {
            line += QStringLiteral(" [") + action->shortcut().toString() + QStringLiteral("]");
        }
        if (!action->isVisible()) {
            line += QStringLiteral(" (hidden)");
        }
        if (action->isCheckable()) {
            line += QStringLiteral(" (check)");
        }
        if (action->menu() != nullptr) {
            line += QStringLiteral(" > ") + describe(action->menu()).join(QStringLiteral(" | "));
        }
        lines << line;
    }
    return lines;
}

TEST_F(MainWindowTest, CaptionAndMenus) {
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Корвален 12.05.17"));

    QStringList menus;
    for (const QAction* top : window->menuBar()->actions()) {
        menus << top->text() + QStringLiteral(": ") +
                     describe(top->menu()).join(QStringLiteral("; "));
    }
    const QStringList expected = {
        "Файл: Сохранить базу данных в файле; Открыть файл базы данных [Ctrl+O]; "
        "Объединить с файлом базы данных...; -; "
        "Создать/обновить архив; Восстановить базу данных из архива; -; Очистить базу данных; "
        "Очистить архив базы данных; -; Очистить окно; -; Отчёт по базе данных...; "
        "Экспорт таблицы в CSV...; -; Выход",
        "Анализатор: Считать данные из анализатора [Ctrl+L]; "
        "Загрузить базу данных и считать данные из анализатора; -; "
        "Считать служебную информацию; Дамп памяти анализатора [Ctrl+D]; Номер версии ПО; "
        "Установка времени и даты; Считать номер анализатора [Ctrl+N]; "
        "Чтение/удаление данных индикатора; Карта памяти анализатора [Ctrl+M]; -; "
        "Удалить данные из памяти анализатора; -; "
        "Установить выходные параметры анализатора [Alt+P] (hidden); "
        "Записать номер анализатора (hidden); Считать опорное (hidden); "
        "Считать время коррекции (hidden); Установить время коррекции (hidden); "
        "Установить опорное (hidden); -; "
        "Расчет виртуальной скорости коррозии в анализаторе > Установить | Отменить | Проверить; "
        "Индикация параметров часовой микросхемы > Установить | Отменить | Проверить; -; "
        "Ввести пароль доступа [Ctrl+P]; -; Программирование ИКП [Ctrl+I] (hidden); "
        "Сброс инициализации ИКП; -; Режим конфигурирования ПКТ-485А",
        "Опции: Расчет виртуальной скорости коррозии (check); -; Установка цветов > "
        "Окна программы | Фона таблицы (hidden) | Текста таблицы | "
        "Фон строки индикатора с нулевым износом | Фон строки индикатора с полным износом | "
        "Фон строки индикатора с частичным износом | Фон строки индикатора с ошибками | "
        "Фон незаполненной строки | Справка; Список СОМ портов; -; "
        "Старый протокол обмена (check)",
        "Справка: Справка [F1]; О программе; -; Переменные окружения; -; "
        "Журнал обмена с анализатором... (check)",
    };
    ASSERT_EQ(menus.size(), expected.size());
    for (qsizetype i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i], expected[i]);
    }
    EXPECT_EQ(describe(window->PopupMenu1).join("; "),
              "Найти индикатор; Задать толщину стенки трубы; Редактировать текстовую информацию; "
              "Показать график с реальным расчетом; Показать график с виртуальным расчетом; "
              "Карточка индикатора...; Удалить запись; Переписать данные в анализатор; Считать "
              "индивидуальные данные; "
              "Справка; Очистить окно; -; Выйти из программы");
    EXPECT_EQ(describe(window->PopupMenu2).join("; "),
              "Загрузить базу данных; Считать данные из анализатора; "
              "Загрузить базу данных и считать данные из анализатора; -; Открыть справку; -; "
              "Выйти из программы");
}

// The two mode submenus of "Анализатор" go by their item names, and each holds its three items.
TEST_F(MainWindowTest, ModeSubmenusAreMenuItem71AndMenuItem76) {
    auto window = makeWindow();
    struct Case {
        const char* name;
        QString caption;
        QStringList items;
    };
    const Case cases[] = {
        {"MenuItem71",
         QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе"),
         {"MenuItem72", "MenuItem73", "MenuItem74"}},
        {"MenuItem76",
         QStringLiteral("Индикация параметров часовой микросхемы"),
         {"MenuItem77", "MenuItem78", "MenuItem79"}},
    };
    for (const Case& c : cases) {
        const QMenu* menu = window->Menu(c.name);
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(menu->objectName(), QLatin1String(c.name));
        EXPECT_EQ(window->Item(c.name)->menu(), menu);
        EXPECT_EQ(window->Item(c.name)->text(), c.caption);
        QStringList items;
        for (const QAction* action : menu->actions()) {
            items << action->objectName();
        }
        EXPECT_EQ(items, c.items) << c.name;
    }
    EXPECT_TRUE(window->Menu("AnalyzerMenu")->actions().contains(window->Item("MenuItem71")));
    EXPECT_TRUE(window->Menu("AnalyzerMenu")->actions().contains(window->Item("MenuItem76")));
}

// Each window's caption character for character; with no display name set Qt adds nothing to them
// on a real window system (the process test checks that on an X server).
TEST_F(MainWindowTest, WindowCaptionsAreExactlyTheirOwnTexts) {
    NameTheApplication();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Корвален 12.05.17"));
    const std::pair<const char*, QString> windows[] = {
        {"analyzer::TGraphForm", QStringLiteral("Графика")},
        {"analyzer::TFedit", QStringLiteral("Редактирование текстовой информации")},
        {"analyzer::TForm1", QStringLiteral("Последовательные порты")},
    };
    for (const auto& [className, caption] : windows) {
        const QWidget* found = nullptr;
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isWindow() &&
                QLatin1String(child->metaObject()->className()) == QLatin1String(className)) {
                found = child;
            }
        }
        ASSERT_NE(found, nullptr) << className;
        EXPECT_EQ(found->windowTitle(), caption) << className;
    }
}

TEST_F(MainWindowTest, ServiceAccessShowsTheServiceItemsButNeverTheTableBackground) {
    auto window = makeWindow();
    window->session().service.ServiceAccessGranted = true;
    // The flag alone is not expected to change the menu at once. Timer2 is made due immediately
    // and the loop lets it fire.
    window->Timer2->start(0);
    // Ends as soon as the first service item appears, or after 20 passes if it never does; the
    // checks below then fail instead of the test hanging.
    for (int i = 0; i < 20 && !window->Item("MenuItem80")->isVisible(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (QAction* item :
         {window->Item("MenuItem80"), window->Item("MenuItem30"), window->Item("MenuItem19"),
          window->Item("MenuItem20"), window->Item("MenuItem27"), window->Item("MenuItem28"),
          window->Item("MenuItem31")}) {
        EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
    }
    // MenuItem48, the table background, stays hidden even with service access.
    EXPECT_FALSE(window->Item("MenuItem48")->isVisible());
}

// The names of the table's items (not submenus) that are enabled now, in the table's order.
std::string enabledItems(const TMain& window) {
    QStringList names;
    // Walks the table, not the menus, so the expected lists must follow the table's order. Each
    // name in the table must have an action, because Item() gives null for an unknown name and the
    // result is used unchecked.
    for (const MenuEntry& entry : MainMenuTable()) {
        const QAction* item = window.Item(QLatin1String(entry.name));
        if ((entry.traits & MenuTrait::Submenu) == 0 && item->isEnabled()) {
            names << QLatin1String(entry.name);
        }
    }
    return names.join(' ').toStdString();
}

TEST_F(MainWindowTest, OnlyAnsweredItemsAreEnabledAndAnExchangeDisablesTheSendingOnes) {
    auto window = makeWindow();
    // MenuItem48 is answered too, but an item out of sight never counts as enabled.
    const QStringList answered = {
        "MenuItem2",         "MenuItem3",  "MenuItemMergeDatabase",
        "MenuItem40",        "MenuItem41", "MenuItem43",
        "MenuItem44",        "MenuItem17", "MenuItemDatabaseReport",
        "MenuItemExportCsv", "MenuItem11", "MenuItem21",
        "MenuItem24",        "MenuItem84", "MenuItem89",
        "MenuItem82",        "MenuItem26", "MenuItem18",
        "MenuItem33",        "MenuItem32", "MenuItem25",
        "MenuItem72",        "MenuItem73", "MenuItem74",
        "MenuItem77",        "MenuItem78", "MenuItem79",
        "MenuItem29",        "MenuItem81", "MenuItem86",
        "MenuItem60",        "MenuItem47", "MenuItem49",
        "MenuItem53",        "MenuItem58", "MenuItem57",
        "MenuItem59",        "MenuItem52", "MenuItem50",
        "MenuItem23",        "MenuItem88", "MenuItem39",
        "MenuItem22",        "MenuItem55", "MenuItemTrace",
        "MenuItem4",         "MenuItem5",  "MenuItem6",
        "MenuItem7",         "MenuItem75", "MenuItemIndicatorCard",
        "MenuItem8",         "MenuItem9",  "MenuItem56",
        "MenuItem45",        "MenuItem83", "MenuItem69",
        "MenuItem61",        "MenuItem62", "MenuItem63",
        "MenuItem67",        "MenuItem65",
    };
    EXPECT_EQ(enabledItems(*window), answered.join(' ').toStdString());
    // A submenu opens when one of its items is answered; the menu bar's menus always open.
    EXPECT_TRUE(window->Item("MenuItem71")->isEnabled());
    EXPECT_TRUE(window->Item("MenuItem76")->isEnabled());
    EXPECT_TRUE(window->Item("ColorsMenu")->isEnabled());
    EXPECT_TRUE(window->Item("HelpMenu")->isEnabled());
    EXPECT_EQ(window->Menu("ColorsMenu"), window->Item("ColorsMenu")->menu());
    EXPECT_EQ(window->Item("NoSuchItem"), nullptr);

    window->SetAnalyzerItemsEnabled(false);
    QStringList idle = answered;
    for (const char* sends :
         {"MenuItem21", "MenuItem24", "MenuItem84", "MenuItem89", "MenuItem82", "MenuItem26",
          "MenuItem18", "MenuItem33", "MenuItem32", "MenuItem25", "MenuItem72", "MenuItem73",
          "MenuItem74", "MenuItem77", "MenuItem78", "MenuItem79", "MenuItem81", "MenuItem86",
          "MenuItem9",  "MenuItem56", "MenuItem62", "MenuItem63"}) {
        idle.removeOne(QLatin1String(sends));
    }
    EXPECT_EQ(enabledItems(*window), idle.join(' ').toStdString());
    // A submenu all of whose items wait for the exchange waits with them.
    EXPECT_FALSE(window->Item("MenuItem71")->isEnabled());
    window->SetAnalyzerItemsEnabled(true);
    EXPECT_EQ(enabledItems(*window), answered.join(' ').toStdString());

    // Every item that sends to the analyzer, answered or not, is marked so in the table.
    QStringList sending;
    for (const MenuEntry& entry : MainMenuTable()) {
        if ((entry.traits & MenuTrait::SendsToAnalyzer) != 0) {
            sending << QLatin1String(entry.name);
        }
    }
    EXPECT_EQ(sending.join(QLatin1Char(' ')).toStdString(),
              QStringList({"MenuItem21", "MenuItem24", "MenuItem84", "MenuItem89", "MenuItem82",
                           "MenuItem26", "MenuItem18", "MenuItem33", "MenuItem32", "MenuItem25",
                           "MenuItem80", "MenuItem30", "MenuItem19", "MenuItem20", "MenuItem27",
                           "MenuItem28", "MenuItem72", "MenuItem73", "MenuItem74", "MenuItem77",
                           "MenuItem78", "MenuItem79", "MenuItem31", "MenuItem81", "MenuItem86",
                           "MenuItem9",  "MenuItem56", "MenuItem62", "MenuItem63"})
                  .join(QLatin1Char(' '))
                  .toStdString());
}

TEST_F(MainWindowTest, ChecksFollowTheStoredOptions) {
    // The two spellings of true differ on purpose: both have to be accepted.
    dir.write("Analyzer.ini", "FlagVirtualSpeed=TRUE\nFlagOldConnect=true\n");
    auto window = makeWindow();
    EXPECT_TRUE(window->Item("MenuItem60")->isChecked());
    EXPECT_TRUE(window->Item("MenuItem88")->isChecked());
}

TEST_F(MainWindowTest, ResizeShowsTheSizeAndStretchesTheStatusPanel) {
    auto window = makeWindow();
    window->show();
    window->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(window->PanelPB2->Caption(), QStringLiteral("900:600"));
    // QRect::right() is left + width - 1, so a panel that reaches the edge of a window 900 wide
    // has 899 there.
    EXPECT_EQ(window->PanelPB4->geometry().right() + 1, 900);
    // These three keep their widths, 619 pixels together; only PanelPB4 takes up the change in the
    // window's width.
    EXPECT_EQ(window->PanelPB1->width(), 128);
    EXPECT_EQ(window->PanelPB2->width(), 149);
    EXPECT_EQ(window->PanelPB3->width(), 342);
}

TEST_F(MainWindowTest, TooLargeAStoredSizeOpensMaximized) {
    // Wider than the screen, so the window is maximized instead of being given this width.
    dir.write("Analyzer.ini", "WINDOWWIDTH=5000\n");
    auto window = makeWindow();
    window->ShowByTheSettings();
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(MainWindowTest, NormalStateUsesTheStoredPlacement) {
    // Four different numbers, so that swapping left with top or width with height cannot go
    // unnoticed.
    dir.write("Analyzer.ini", "WINDOWTOP=20\nWINDOWLEFT=30\nWINDOWWIDTH=700\nWINDOWHEIGHT=500\n");
    auto window = makeWindow();
    window->ShowByTheSettings();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(700, 500));
    EXPECT_EQ(window->pos(), QPoint(30, 20));
}

// The placements an independent probe stored: each opened a window nobody could see or reach
// (1 pixel wide and unmapped, 19 pixels high, off the screen). Each window is shown on the screen
// now, at least the least size inside.
TEST_F(MainWindowTest, AnyStoredPlacementOpensOnTheScreenAtAUsableSize) {
    for (const char* settings :
         {"WINDOWWIDTH=0\n", "WINDOWWIDTH=-300\n", "WINDOWHEIGHT=0\n", "WINDOWLEFT=99999\n",
          "WINDOWTOP=-99999\nWINDOWLEFT=-99999\n", "WINDOWWIDTH=0\nWINDOWHEIGHT=0\nWINDOWSTATE=1\n",
          "WINDOWTOP=2147483647\nWINDOWLEFT=-2147483648\nWINDOWWIDTH=-2147483648\n"}) {
        SCOPED_TRACE(settings);
        dir.write("Analyzer.ini", settings);
        auto window = makeWindow();
        window->ShowByTheSettings();
        window->showNormal();
        QApplication::processEvents();
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y();
        EXPECT_GE(window->width(), TMain::LeastSize.width());
        EXPECT_GE(window->height(), TMain::LeastSize.height());
        // Closed again, the settings keep the placement it was shown at.
        ASSERT_TRUE(window->CloseProgram());
        const ProgramSettings saved = LoadSettingsFile(dir.file("Analyzer.ini"));
        EXPECT_EQ(QPoint(saved.WindowLeft, saved.WindowTop), window->pos());
        EXPECT_EQ(QSize(saved.WindowWidth, saved.WindowHeight), window->size());
    }
}

TEST_F(MainWindowTest, ClosingWritesTheSettings) {
    dir.write("Analyzer.ini", "PORT=3\nCOLORALL=4660\n");
    auto window = makeWindow();
    window->show();
    window->resize(700, 500);
    window->move(40, 50);
    QApplication::processEvents();
    // Closing writes the file, so it has to come before the file is read.
    EXPECT_TRUE(window->CloseProgram());
    // Starts from the default settings and changes only what the file or the window set. Comparing
    // the whole text also shows that the port and colour read at the start are written back and
    // that nothing else moved from its default.
    ProgramSettings expected;
    expected.Port = 3;
    expected.ColorAll = 4660;
    expected.WindowWidth = 700;
    expected.WindowHeight = 500;
    expected.WindowLeft = 40;
    expected.WindowTop = 50;
    EXPECT_EQ(dir.read("Analyzer.ini"), expected.SettingsText());
}

// A window closed maximized or minimized comes back where it was before, however often: the
// settings keep the frame's corner and the inside's size, in the coordinates they are restored in.
// The offscreen platform draws a frame of 2 pixels around every window, so a mix-up shows.
TEST_F(MainWindowTest, PlacementSurvivesClosingMaximizedOrMinimized) {
    dir.write("Analyzer.ini", "WINDOWTOP=40\nWINDOWLEFT=30\nWINDOWWIDTH=700\nWINDOWHEIGHT=500\n");
    struct Case {
        const char* name;
        // The QWidget method that takes the window out of its normal state; state is the number
        // expected in the saved settings.
        void (QWidget::*leaveNormal)();
        int state;
    };
    const Case cases[] = {
        {"maximized", &QWidget::showMaximized, 1},
        {"minimized", &QWidget::showMinimized, 2},
    };
    for (const Case& c : cases) {
        // The first round leaves the normal state and closes. The second opens from the file the
        // first one wrote and closes untouched, so a saved state or position that shifts with
        // every restart shows up here.
        for (int round = 0; round < 2; ++round) {
            auto window = makeWindow();
            window->ShowByTheSettings();
            QApplication::processEvents();
            if (round == 0) {
                // If frame and inside had the same corner, saving the wrong one would pass, so the
                // test refuses to go on without a frame.
                ASSERT_TRUE(window->frameGeometry().topLeft() != window->geometry().topLeft())
                    << "no frame to tell the coordinates apart";
                EXPECT_EQ(window->pos(), QPoint(30, 40)) << c.name;
                (window.get()->*c.leaveNormal)();
                QApplication::processEvents();
            }
            // Closed as it is: maximized or minimized, the second round as it came back.
            ASSERT_TRUE(window->CloseProgram());
            // Read from the file, not from the window, because the file is what the next start
            // gets. The expected values are the normal placement, not the maximized or minimized
            // geometry.
            const ProgramSettings saved = LoadSettingsFile(dir.file("Analyzer.ini"));
            EXPECT_EQ(saved.WindowStateValue, c.state) << c.name << " round " << round;
            EXPECT_EQ(QPoint(saved.WindowLeft, saved.WindowTop), QPoint(30, 40))
                << c.name << " round " << round;
            EXPECT_EQ(QSize(saved.WindowWidth, saved.WindowHeight), QSize(700, 500))
                << c.name << " round " << round;
        }
        // A third start, returned to normal by hand: the window must still know its old place and
        // size.
        auto window = makeWindow();
        window->ShowByTheSettings();
        window->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(window->pos(), QPoint(30, 40)) << c.name;
        EXPECT_EQ(window->size(), QSize(700, 500)) << c.name;
        // The next case needs a file with a normal placement, not the state this one has left in
        // it.
        dir.write("Analyzer.ini",
                  "WINDOWTOP=40\nWINDOWLEFT=30\nWINDOWWIDTH=700\nWINDOWHEIGHT=500\n");
    }
}

// Answers the next colour dialog: a colour to choose, or an invalid one to cancel.
void answerColorDialog(const QColor& choice) {
    QTimer::singleShot(0, [choice] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // Inside the lambda a failed ASSERT leaves only the lambda; the test is marked as failed
        // but runs on.
        ASSERT_NE(dialog, nullptr);
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST_F(MainWindowTest, ColorItemsStoreTheChoiceAndACancelChangesNothing) {
    auto window = makeWindow();
    int repaints = 0;
    QObject::connect(window.get(), &TMain::TableColorsChanged, [&repaints] { ++repaints; });
    // A copy, not a reference, so later changes to the session do not reach it.
    const ProgramSettings before = window->session().settings;

    answerColorDialog(QColor());
    window->Item("MenuItem49")->trigger(); // "Текста таблицы", cancelled
    EXPECT_EQ(window->session().settings.SettingsText(), before.SettingsText());
    // A cancelled dialog must not even announce a change, as there is nothing to repaint.
    EXPECT_EQ(repaints, 0);

    answerColorDialog(QColor(0x12, 0x34, 0x56));
    window->Item("MenuItem59")->trigger(); // "с ошибками"
    // Stored with red in the low byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
    EXPECT_EQ(window->session().settings.ColorErr, 0x563412u);
    // The other item's colour must be left alone, which shows that the choice went to the right
    // setting.
    EXPECT_EQ(window->session().settings.FontColor, before.FontColor);
    EXPECT_EQ(repaints, 1);

    answerColorDialog(QColor(0, 0, 255));
    window->Item("MenuItem47")->trigger(); // "Окна программы"
    // Blue is the high byte, so pure blue is stored as 0xFF0000, while the palette below gets the
    // colour back in Qt's order.
    EXPECT_EQ(window->session().settings.FormColor, 0xFF0000u);
    EXPECT_EQ(window->centralWidget()->palette().color(QPalette::Window), QColor(0, 0, 255));
}

// Chooses a colour in the next colour dialog as the person does: its HTML field typed over, then
// Enter; or Escape to cancel.
void typeIntoColorDialog(const QString& html) {
    test::OnNextModal([html](QWidget& modal) {
        auto* dialog = qobject_cast<QColorDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        if (html.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        QLineEdit* field = nullptr;
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (edit->text().startsWith(QLatin1Char('#'))) {
                field = edit;
            }
        }
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(test::TypeInto(*field, html));
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// "Опции" → "Установка цветов" opened with the mouse, its submenu walked with the keyboard.
TEST_F(MainWindowTest, ColourItemsChosenThroughTheMenusAndTheDialog) {
    auto window = makeWindow();
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    const ProgramSettings before = window->session().settings;
    const auto choose = [&](const char* item, const QString& html) {
        QMenu* options = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Опции"));
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(test::ChooseByKeyboard(*options, *window->Item("ColorsMenu")));
        QMenu* colours = window->Menu("ColorsMenu");
        ASSERT_TRUE(QTest::qWaitFor([colours] { return colours->isVisible(); }));
        typeIntoColorDialog(html);
        ASSERT_TRUE(test::ChooseByKeyboard(*colours, *window->Item(QLatin1String(item))));
        ASSERT_TRUE(test::ShowActive(*window));
    };
    choose("MenuItem49", QString()); // "Текста таблицы", cancelled
    EXPECT_EQ(window->session().settings.SettingsText(), before.SettingsText());
    choose("MenuItem59", QStringLiteral("#123456")); // "с ошибками"
    EXPECT_EQ(window->session().settings.ColorErr, 0x563412u);
    EXPECT_EQ(window->session().settings.FontColor, before.FontColor);
}

// The shortcuts of the items that stay on the PC, pressed in the main window.
TEST_F(MainWindowTest, ShortcutsTriggerTheirItems) {
    auto window = makeWindow();
    ASSERT_TRUE(test::ShowActive(*window));
    struct Case {
        const char* item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{"MenuItem3", Qt::Key_O, Qt::ControlModifier}, // open the database
                          Case{"MenuItem39", Qt::Key_F1, Qt::NoModifier}}) { // help
        QSignalSpy triggered(window->Item(QLatin1String(c.item)), &QAction::triggered);
        ASSERT_TRUE(test::ShowActive(*window));
        test::PressKey(c.key, c.modifiers);
        EXPECT_EQ(triggered.count(), 1) << c.item;
    }
}

// The menu bar with the keyboard alone: F10 opens "Файл", the arrows walk the menus and Enter
// chooses an item that has no shortcut of its own; Alt pressed and released alone marks the menu
// bar, as on Windows.
TEST_F(MainWindowTest, F10OrAltTakesTheKeyboardIntoTheMenuBar) {
    auto window = makeWindow();
    ASSERT_TRUE(test::ShowActive(*window));
    QMenuBar& bar = *window->menuBar();
    test::PressKey(Qt::Key_F10);
    QMenu* file = window->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    EXPECT_EQ(bar.activeAction(), file->menuAction());
    for (int step = 0; step < 2; ++step) { // to "Опции", through what is open
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    }
    auto* options = window->findChild<QMenu*>(QStringLiteral("OptionsMenu"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    QString caption;
    test::OnNextModal([&caption](QWidget& list) {
        caption = list.windowTitle();
        EXPECT_TRUE(QTest::qWaitFor([&list] { return QApplication::activeWindow() == &list; }));
        test::PressKey(Qt::Key_Escape);
        EXPECT_FALSE(list.isVisible());
        list.close();
    });
    ASSERT_TRUE(test::ChooseByKeyboard(*options, *window->Item("MenuItem23")));
    EXPECT_EQ(caption, QStringLiteral("Последовательные порты"));

    ASSERT_TRUE(test::ShowActive(*window));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(bar.activeAction(), file->menuAction());
    QTest::keyClick(&bar, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(&bar, Qt::Key_Escape);
}

// "Опции" → "Список СОМ портов" with the mouse; the list closes with its button.
TEST_F(MainWindowTest, PortsListFromTheMenu) {
    auto window = makeWindow();
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    QMenu* options = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Опции"));
    ASSERT_NE(options, nullptr);
    QString caption;
    test::OnNextModal([&caption](QWidget& list) {
        caption = list.windowTitle();
        EXPECT_TRUE(test::Click(list, "LumColorPanel1")); // "Закрыть"
        EXPECT_FALSE(list.isVisible());
    });
    ASSERT_TRUE(test::ClickMenuItem(*options, *window->Item("MenuItem23")));
    EXPECT_EQ(caption, QStringLiteral("Последовательные порты"));
}

// The button "Выход" ends the program through the closing routine, which writes the settings.
TEST_F(MainWindowTest, TheExitButtonClosesTheProgram) {
    auto window = makeWindow();
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    ASSERT_TRUE(test::Click(*window, "LumColorPanel1")); // "Выход"
    EXPECT_TRUE(dir.exists("Analyzer.ini"));
}

// At the default width the status panel cuts a long text; resting the mouse on it shows the
// whole text, and the tooltip follows every new text.
TEST_F(MainWindowTest, TheStatusPanelShowsItsWholeTextAsItsTooltip) {
    auto window = makeWindow();
    window->resize(800, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Operator& op = *window;
    EXPECT_TRUE(window->PanelPB4->toolTip().isEmpty()) << "a blank status has no tooltip";

    const QString serial = QStringLiteral("Серийный номер анализатора 100234 | 9/03/2021");
    op.SetStatus(serial);
    EXPECT_GT(window->PanelPB4->fontMetrics().horizontalAdvance(serial), window->PanelPB4->width())
        << "the text is cut in the panel";
    EXPECT_EQ(window->PanelPB4->toolTip(), serial);
    EXPECT_TRUE(test::HoverOver(*window->PanelPB4));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), serial);
    QToolTip::hideText();

    op.SetStatus(QStringLiteral("Загрузка данных завершена."));
    EXPECT_EQ(window->PanelPB4->toolTip(), QStringLiteral("Загрузка данных завершена."));
    op.SetStatus(BlankStatus());
    EXPECT_TRUE(window->PanelPB4->toolTip().isEmpty());
}

TEST_F(MainWindowTest, StatusAndProgressGoToTheirControls) {
    auto window = makeWindow();
    // Calls go through the Operator interface that the window implements, not through the window's
    // own type.
    Operator& op = *window;
    op.SetStatus(QStringLiteral("Загрузка данных завершена."));
    EXPECT_EQ(window->PanelPB4->Caption(), QStringLiteral("Загрузка данных завершена."));
    op.SetStatus(QString()); // blank, not the panel's own name
    EXPECT_EQ(window->PanelPB4->Caption(), BlankStatus());
    op.SetProgressMax(200);
    op.SetProgressPosition(150);
    EXPECT_EQ(op.ProgressPosition(), 150u);
    // A position beyond the maximum is cut to it: 500 becomes 200.
    op.SetProgressPosition(500);
    EXPECT_EQ(op.ProgressPosition(), 200u);
    op.SetProgressPosition(0);
    // Advancing adds to the current position, hence the reset to 0 just before.
    op.AdvanceProgress(3);
    EXPECT_EQ(op.ProgressPosition(), 3u);
}

TEST_F(MainWindowTest, NoExitWhileAnExchangeWaitsForTheAnalyzer) {
    sim::AnalyzerDevice device;
    sim::PtyServer server(device);
    ASSERT_TRUE(server.Start());
    dir.write("Analyzer.ports", ("COM7=" + server.SlavePath() + "\n").toUtf8());
    dir.write("Analyzer.ini", "PORT=7\n");
    auto window = makeWindow();
    AnalyzerLink& link = window->session().link;
    link.Start();
    link.Exchange(34, 0, 0, 0, 4, 200, 200);
    ASSERT_EQ(link.LinkError(), 0);

    device.SetNoReply(true);
    // The exchange handles pending events while it waits: a timer due now fires inside the wait,
    // however slow the machine.
    bool closedDuringTheWait = true;
    bool ranDuringTheWait = false;
    QTimer::singleShot(0, [&] {
        ranDuringTheWait = link.Busy();
        closedDuringTheWait = window->CloseProgram();
    });
    link.Exchange(34, 0, 0, 0, 4, 200, 200);
    EXPECT_TRUE(ranDuringTheWait);
    EXPECT_FALSE(closedDuringTheWait);
    EXPECT_EQ(window->PanelPB4->Caption(), QString::fromUtf8(AnalyzerLink::BusyStatusText));
    EXPECT_EQ(link.LinkError(), 6);
    EXPECT_TRUE(window->CloseProgram());
}

} // namespace
} // namespace analyzer
