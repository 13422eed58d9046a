// Every "Справка" of the program opens its topic of the shipped help in the help window.
#include "adapter/config_window.h"
#include "analysis/graph_window.h"
#include "database/text_edit_window.h"
#include "memory/memory_map_window.h"
#include "memory/read_record_window.h"
#include "shell/about_box.h"
#include "shell/environment_window.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"
#include "shell/session.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"
#include "util/operator.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace analyzer {
namespace {

// Builds the complete main window over a temporary program folder, but with the help folder from
// the source tree. The tests then trigger a menu item, button or operator call and compare what
// the help window shows with the topic's file.
class HelpCallers : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TMain>(
            clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(),
                                     QStringLiteral(ANALYZER_HELP_SOURCE_DIR)));
        window->SetUnattended(true);
        // Stops here when the index is unreadable; otherwise every topic check would fail for a
        // reason unrelated to the caller under test.
        ASSERT_EQ(help().IndexResult(), HelpIndexResult::Read);
    }
    void TearDown() override { help().close(); }
    // Searches the application's top-level widgets, so it depends on a single THelpF being alive.
    // It returns a reference and throws when there is none, which spares the callers a null check.
    THelpF& help() const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<THelpF*>(top)) {
                return *found;
            }
        }
        throw std::logic_error("no help window");
    }
    // The help window shows the topic: open, with the text of the topic's file.
    void ExpectShown(int topic) const {
        // Marks failures with the topic number, since this helper is called from loops and from
        // inside timers.
        SCOPED_TRACE(topic);
        THelpF& h = help();
        EXPECT_TRUE(h.isVisible());
        const std::optional<QString> text = ReadHelpTopicText(
            QStringLiteral(ANALYZER_HELP_SOURCE_DIR), h.Index().Topic(topic).file);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(h.Memo1->toPlainText(), *text);
    }
    // Runs the action while the modal dialog is up, then closes what is still open.
    static void WhileShown(QDialog& dialog, const std::function<void()>& action,
                           const std::function<void()>& open) {
        // Queued before open(), which is expected to block in the dialog's event loop. The action
        // runs inside that loop, and reject() then lets open() return. The references captured
        // here stay valid only while open() blocks.
        QTimer::singleShot(0, &dialog, [&] {
            action();
            dialog.reject();
        });
        open();
    }

    // The folder and the clock stand before the window because members are destroyed in reverse
    // order: the window, which was given the clock, goes first.
    test::TempProgramDir dir;
    test::TestClock clock;
    std::unique_ptr<TMain> window;
};

TEST_F(HelpCallers, MenuItemsOpenTheirTopics) {
    struct Case {
        const char* item;
        int topic;
    };
    // F1 and "Открыть справку" the general topic, the table's and the colours' "Справка" theirs.
    for (const Case& c : {Case{"MenuItem39", 0}, Case{"MenuItem45", 12}, Case{"MenuItem50", 13},
                          Case{"MenuItem67", 0}}) {
        help().close();
        help().OpenHelpTopic(4); // another topic first
        QAction* item = window->Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_TRUE(item->isEnabled()) << c.item;
        item->trigger();
        ExpectShown(c.topic);
    }
    EXPECT_EQ(window->Item("MenuItem39")->shortcut(), QKeySequence(Qt::Key_F1));

    // F1 pressed in the main window.
    help().close();
    help().OpenHelpTopic(4);
    help().close();
    ASSERT_TRUE(test::ShowActive(*window));
    test::PressKey(Qt::Key_F1);
    ExpectShown(0);
}

TEST_F(HelpCallers, WindowsOpenTheirTopics) {
    // The text edit window is modal: its help must still take input.
    auto* fedit = window->findChild<TFedit*>();
    ASSERT_NE(fedit, nullptr);
    bool helpUsable = false;
    QTimer::singleShot(0, fedit, [&] {
        for (auto* button : fedit->findChildren<TButtonPaintBox*>()) {
            if (button->Caption() == QStringLiteral("Справка")) {
                EXPECT_TRUE(test::ClickOn(*button));
            }
        }
        ExpectShown(4);
        helpUsable = QApplication::activeModalWidget() == &help();
        help().close();
        fedit->reject();
    });
    fedit->Edit(1);
    EXPECT_TRUE(helpUsable);

    auto* graph = window->findChild<TGraphForm*>();
    ASSERT_NE(graph, nullptr);
    graph->show();
    ASSERT_TRUE(graph->LumColorPanel5->isEnabled());
    ASSERT_TRUE(test::ClickOn(*graph->LumColorPanel5));
    ExpectShown(3);
    graph->close();

    // The adapter window is modal too.
    auto* config = window->findChild<TConfig*>();
    ASSERT_NE(config, nullptr);
    bool adapterHelpUsable = false;
    QTimer::singleShot(0, config, [&] {
        EXPECT_TRUE(config->LumColorPanel6->isEnabled());
        EXPECT_TRUE(test::ClickOn(*config->LumColorPanel6));
        ExpectShown(17);
        adapterHelpUsable = QApplication::activeModalWidget() == &help();
        help().close();
        config->reject();
    });
    config->ShowModal();
    EXPECT_TRUE(adapterHelpUsable);
}

TEST_F(HelpCallers, MemoryWindowsOpenTheirTopics) {
    struct Case {
        QDialog* window;
        TLumColorPanel* button;
        int topic;
    };
    auto* map = window->findChild<TFmap*>();
    auto* record = window->findChild<TReadRec*>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(record, nullptr);
    for (const Case& c :
         {Case{map, map->LumColorPanel1, 8}, Case{record, record->LumColorPanel6, 10}}) {
        bool usable = false;
        QTimer::singleShot(0, c.window, [&] {
            EXPECT_TRUE(c.button->isEnabled());
            EXPECT_TRUE(test::ClickOn(*c.button));
            ExpectShown(c.topic);
            usable = QApplication::activeModalWidget() == &help();
            help().close();
            c.window->reject();
        });
        c.window->exec();
        EXPECT_TRUE(usable) << c.topic;
    }
}

TEST_F(HelpCallers, EveryNumberTheWindowsAskForReachesTheHelpWindow) {
    // The reset wizard (16) and the programming window (18) ask through the operator like every
    // other caller.
    Operator& op = window->session().op;
    for (const int topic : {0, 3, 4, 8, 10, 12, 13, 16, 17, 18}) {
        // Closed before each number, so the visibility check in ExpectShown proves that this very
        // call opened the window.
        help().close();
        op.OpenHelpTopic(topic);
        ExpectShown(topic);
        // A row isn't a topic number, because the list holds only the listed topics; TopicOfRow()
        // translates it back before comparing.
        const int row = help().ListBox1->currentRow();
        EXPECT_EQ(help().TopicOfRow(row), topic) << "the list marks the open topic";
    }
}

TEST_F(HelpCallers, AboutBoxAndEnvironmentWindow) {
    auto* about = window->findChild<TAboutBox*>();
    auto* environment = window->findChild<TEnvF*>();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(environment, nullptr);
    bool aboutShown = false;
    WhileShown(
        *about, [&] { aboutShown = about->isVisible(); },
        [&] { window->Item("MenuItem22")->trigger(); });
    EXPECT_TRUE(aboutShown);
    // Its bottom line names F1 for the help, and F1 there opens it.
    WhileShown(
        *about,
        [&] {
            EXPECT_TRUE(QTest::qWaitFor([about] { return QApplication::activeWindow() == about; }));
            test::PressKey(Qt::Key_F1);
            ExpectShown(0);
        },
        [&] { window->Item("MenuItem22")->trigger(); });
    help().close();

    // The same two from the menu "Справка" with the mouse, closed with their own buttons.
    window->resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(*window));
    for (const auto& [item, shown] :
         {std::pair<const char*, QDialog*>{"MenuItem22", about}, {"MenuItem55", environment}}) {
        QMenu* menu = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Справка"));
        ASSERT_NE(menu, nullptr) << item;
        bool closed = false;
        test::OnNextModal([&closed, dialog = shown](QWidget& modal) {
            EXPECT_EQ(&modal, dialog);
            EXPECT_TRUE(test::Click(modal, "ButtonPaintBox1"));
            closed = !dialog->isVisible();
        });
        ASSERT_TRUE(test::ClickMenuItem(*menu, *window->Item(QLatin1String(item))));
        EXPECT_TRUE(closed) << item;
        ASSERT_TRUE(test::ShowActive(*window));
    }

    bool environmentShown = false;
    WhileShown(
        *environment, [&] { environmentShown = environment->isVisible(); },
        [&] { window->Item("MenuItem55")->trigger(); });
    EXPECT_TRUE(environmentShown);
    EXPECT_EQ(environment->Value(1), window->session().paths.HelpPath);
    EXPECT_EQ(environment->Value(3), window->session().paths.DatabasePath);
}

TEST(HelpAtStartUp, MissingIndexIsToldOnceBeforeTheMainWindowAppears) {
    test::TempProgramDir dir; // no help folder
    test::TestClock clock;
    TMain window(clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
    // Nothing is shown while the windows are made: a test or a caller may still run the events.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QStringList shown;
    // Starts as true so that the check below fails if the message never appears.
    bool mainWindowVisible = true;
    // The message is modal inside ShowByTheSettings(), so the look at it has to be queued
    // beforehand. Its button is pressed here to let that call go on and show the main window.
    QTimer::singleShot(0, &window, [&] {
        if (auto* dialog = qobject_cast<TLumMessageDlgF*>(QApplication::activeModalWidget())) {
            shown = dialog->Lines();
            mainWindowVisible = window.isVisible();
            dialog->LumColorPanel1Click();
        }
    });
    window.ShowByTheSettings();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Файл справки не найден!")});
    EXPECT_FALSE(mainWindowVisible);
    EXPECT_TRUE(window.isVisible());
    window.SetUnattended(true);
}

} // namespace
} // namespace analyzer
