// The programming window as a real widget, with the simulated analyzer behind it.
#include "window_fixture.h"

#include "app/access_codes.h"
#include "programming/programming_actions.h"
#include "programming/programming_window.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace analyzer::test {
namespace {

class TProgTest : public ProgrammingWindowTest {
protected:
    TProgTest() { prog.show(); }
    QColor Colour(QLabel* label) const { return label->palette().color(QPalette::WindowText); }

    TProg prog{windowSession.ForProgramming()};
};

TEST_F(TProgTest, OpensWithItsEntriesAndLooks) {
    EXPECT_EQ(prog.windowTitle(), QStringLiteral("Программирование ИКП"));
    EXPECT_EQ(prog.size(), QSize(564, 291));
    EXPECT_TRUE(prog.CheckBox1->isChecked());
    EXPECT_EQ(prog.CheckBox1->text(), QStringLiteral("Монолит"));
    EXPECT_EQ(prog.Edit4->text(), QStringLiteral("200"));
    EXPECT_EQ(prog.Edit1->text(), QStringLiteral("100"));
    EXPECT_EQ(prog.Edit2->text(), QStringLiteral("9"));
    EXPECT_TRUE(prog.Edit3->text().isEmpty());
    EXPECT_EQ(prog.Label5->text(), QStringLiteral("  "));
    EXPECT_EQ(prog.Label6->text(), QStringLiteral("       "));
    // The type label is green from the start, before any operation has run.
    EXPECT_EQ(Colour(prog.Label6), ToQColor(clGreen));
    EXPECT_FALSE(prog.ProgressBar1->isVisible());
    EXPECT_EQ(prog.ProgressBar1->maximum(), 129);
    EXPECT_EQ(prog.LumColorPanel3->toolTip(),
              QStringLiteral("Установить режим программирования ИКП"));
    EXPECT_EQ(prog.LumColorPanel4->toolTip(),
              QStringLiteral("Отменить режим программирования ИКП"));
    EXPECT_EQ(prog.LumColorPanel5->toolTip(), QStringLiteral("Проверить, поключен ли ИКП"));
    // Pressed, "Справка" alone keeps its frame.
    EXPECT_EQ(prog.LumColorPanel6->ParamPress().BevelWidth, 3);
    EXPECT_EQ(prog.LumColorPanel2->ParamPress().BevelWidth, 0);
    EXPECT_EQ(prog.LumColorPanel2->ParamLeave().BevelWidth, 3);
}

TEST_F(TProgTest, MonolithSwitchesTheFirstElementEntry) {
    prog.CheckBox1->setChecked(false);
    EXPECT_FALSE(prog.Edit4->isEnabled());
    EXPECT_FALSE(prog.Label4->isEnabled());
    prog.CheckBox1->setChecked(true);
    EXPECT_TRUE(prog.Edit4->isEnabled());
    EXPECT_TRUE(prog.Label4->isEnabled());
}

TEST_F(TProgTest, RunProgramsTheIndicatorAndShowsTheOutcome) {
    // The pair 2 and 7 comes back as AT27 in the type label after the run.
    device.SetIndicatorType(2, 7);
    prog.Edit3->setText(QStringLiteral("70000"));
    prog.LumColorPanel3Click(); // "Разрешить"
    EXPECT_TRUE(device.ProgrammingMode());

    prog.LumColorPanel2->clicked();
    const auto memory = device.GetIndicatorMemory();
    // The number is stored high byte first in bytes 48 to 50: 1 * 65536 + 17 * 256 + 112 = 70000.
    EXPECT_EQ(std::vector<int>(memory.begin() + 48, memory.begin() + 51),
              (std::vector<int>{1, 17, 112}));
    EXPECT_EQ(prog.Label5->text(), QStringLiteral("Завершено"));
    EXPECT_EQ(Colour(prog.Label5), ToQColor(clGreen));
    EXPECT_EQ(prog.Label6->text(), QStringLiteral("AT27"));
    EXPECT_FALSE(prog.ProgressBar1->isVisible());
    // The bar is hidden after the run but keeps its final value, which equals its maximum of 129.
    EXPECT_EQ(prog.ProgressBar1->value(), 129);
    EXPECT_EQ(WindowMessages(), QStringList{"Завершено успешно"});
    EXPECT_EQ(windowOp.statuses.last(), QStringLiteral("Завершено."));

    prog.LumColorPanel4Click(); // "Запретить"
    EXPECT_FALSE(device.ProgrammingMode());
}

TEST_F(TProgTest, AVerificationErrorTurnsTheStatusRed) {
    // Cell 60 gives 0 whatever is written to it, so the comparison after writing must fail there.
    device.SetIndicatorStuckByte(60, 0);
    prog.Edit3->setText(QStringLiteral("1"));
    prog.LumColorPanel3Click();
    prog.LumColorPanel2Click();
    EXPECT_EQ(Colour(prog.Label5), ToQColor(clRed));
    // The wording is the same as after a successful run; only the colour and the message tell the
    // two apart.
    EXPECT_EQ(prog.Label5->text(), QStringLiteral("Завершено"));
    // The address is in decimal and the two bytes are in hexadecimal: 64 is the expected 100, 00
    // is what the cell returned.
    EXPECT_EQ(WindowMessages(), QStringList{"Обнаружена ошибка $Адр. 60    64<>00"});
}

TEST_F(TProgTest, NoSecondOperationWhileOneRuns) {
    prog.Edit3->setText(QStringLiteral("5"));
    prog.LumColorPanel3Click();
    // Drops the request that switched the programming mode on, so the counts below cover the run
    // alone.
    device.ClearLog();
    bool checked = false;
    // The hook runs in the middle of the operation, started by the LumColorPanel2Click call
    // further down. The flag proves that it ran at all; without it the checks inside could be
    // skipped unnoticed.
    windowOp.hook = [&] {
        EXPECT_TRUE(prog.Busy());
        for (auto* button : {prog.LumColorPanel1, prog.LumColorPanel2, prog.LumColorPanel3,
                             prog.LumColorPanel4, prog.LumColorPanel5}) {
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        }
        EXPECT_TRUE(prog.LumColorPanel6->isEnabled());
        // Direct calls get past the disabled state of the buttons, so the handlers themselves have
        // to ignore a second operation.
        prog.LumColorPanel2Click();
        prog.LumColorPanel4Click();
        prog.LumColorPanel5Click();
        prog.LumColorPanel1Click();
        prog.close();
        EXPECT_TRUE(prog.isVisible());
        checked = true;
    };
    prog.LumColorPanel2Click();
    EXPECT_TRUE(checked);
    // A second run or a connection check from the hook would have sent another 40, and a switch
    // out of the programming mode a 39.
    EXPECT_EQ(Count(40), 1);
    EXPECT_EQ(Count(39), 0);
    EXPECT_EQ(WindowMessages(), QStringList{"Завершено успешно"});
    EXPECT_FALSE(prog.Busy());
    EXPECT_TRUE(prog.LumColorPanel2->isEnabled());

    // The same handler that was ignored during the run closes the window once it is idle.
    prog.LumColorPanel1Click();
    EXPECT_FALSE(prog.isVisible());
}

// An indicator programmed as a person does it: a click into each edit and the number typed,
// "Монолит" ticked off and on again, then "Разрешить", "Программировать" and "Проверить" clicked
// at their centres.
TEST_F(TProgTest, ProgrammedWithTheMouseAndTheKeyboard) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prog));
    device.SetIndicatorType(1, 5);
    const auto typeInto = [](QLineEdit* edit, const QString& text) {
        EXPECT_TRUE(TypeInto(*edit, text));
        EXPECT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
        EXPECT_EQ(edit->text(), text);
    };

    EXPECT_TRUE(ClickOn(*prog.CheckBox1));
    EXPECT_FALSE(prog.CheckBox1->isChecked());
    EXPECT_FALSE(prog.Edit4->isEnabled());
    EXPECT_TRUE(ClickOn(*prog.CheckBox1));
    EXPECT_TRUE(prog.CheckBox1->isChecked());
    EXPECT_TRUE(prog.Edit4->isEnabled());
    typeInto(prog.Edit4, QStringLiteral("150"));
    typeInto(prog.Edit1, QStringLiteral("120"));
    typeInto(prog.Edit2, QStringLiteral("10"));
    typeInto(prog.Edit3, QStringLiteral("12345"));

    EXPECT_TRUE(ClickOn(*prog.LumColorPanel3)); // "Разрешить"
    EXPECT_TRUE(device.ProgrammingMode());
    EXPECT_TRUE(ClickOn(*prog.LumColorPanel2)); // "Программировать"
    const auto memory = device.GetIndicatorMemory();
    EXPECT_EQ(std::vector<int>(memory.begin() + 48, memory.begin() + 61),
              (std::vector<int>{0, 48, 57, 10, 0, 120, 24, 3, 5, 0, 150, 0, 120}));
    EXPECT_EQ(prog.Label5->text(), QStringLiteral("Завершено"));
    EXPECT_EQ(prog.Label6->text(), QStringLiteral("AT15"));

    prog.Label6->setText(QStringLiteral("   "));
    EXPECT_TRUE(ClickOn(*prog.LumColorPanel5)); // "Проверить"
    EXPECT_EQ(prog.Label6->text(), QStringLiteral("AT15"));
    EXPECT_EQ(WindowMessages(), (QStringList{QStringLiteral("Завершено успешно"),
                                             QStringLiteral("Индикатор подключен.")}));

    EXPECT_TRUE(ClickOn(*prog.LumColorPanel1)); // "Закрыть"
    EXPECT_FALSE(prog.isVisible());
}

TEST_F(TProgTest, HelpOpensTopic18) {
    prog.LumColorPanel6->clicked();
    EXPECT_EQ(windowOp.helpTopics, std::vector<int>{18});
}

// Messages of the modal programming window come up in the program's message dialog with the
// keyboard in it: Enter answers them, among them the "Error [6]" of a reply that stops short, and
// the programming window has the keyboard again afterwards.
TEST_F(ProgrammingWindowTest, MessagesOverTheModalWindowAreAnsweredWithEnter) {
    TMain main{clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {})};
    main.session().link.SetPortRoots(Roots());
    auto* prog = main.findChild<TProg*>();
    ASSERT_NE(prog, nullptr);
    QStringList answered;
    // Answers the next message with Enter, pressed where the keyboard is, once it has come up.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TLumMessageDlgF*>(QApplication::activeModalWidget());
        if (dialog == nullptr || QApplication::activeWindow() != dialog) {
            return;
        }
        answerer.stop();
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != dialog) {
            answered << QStringLiteral("no keyboard: ") + dialog->windowTitle();
            dialog->close();
            return;
        }
        answered << dialog->windowTitle();
        QTest::keyClick(focus, Qt::Key_Return);
        if (dialog->isVisible()) {
            answered << QStringLiteral("Enter did not close it");
            dialog->close();
        }
    });
    const auto answerWithEnter = [&answerer] {
        answerer.start();
    };
    QTimer::singleShot(0, prog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([prog] { return QApplication::activeWindow() == prog; }));
        answerWithEnter();
        EXPECT_TRUE(ClickOn(*prog->LumColorPanel5)); // "Проверить": the indicator answers
        device.SetStallAfter(2);
        answerWithEnter();
        EXPECT_TRUE(ClickOn(*prog->LumColorPanel5)); // now its reply stops after two bytes
        device.SetStallAfter(-1);
        EXPECT_TRUE(QTest::qWaitFor([prog] { return QApplication::activeWindow() == prog; }));
        EXPECT_TRUE(ClickOn(*prog->LumColorPanel1)); // "Закрыть"
        if (prog->isVisible()) {
            prog->done(0);
        }
    });
    prog->ShowModal();
    EXPECT_EQ(answered.join(QStringLiteral(" | ")).toStdString(), "Information | Error [6]");
}

TEST_F(ProgrammingWindowTest, MenuItemAsksForTheCodeFirst) {
    WindowOnlyHost host;
    ProgrammingActions actions(windowSession.ForProgramming(), host);
    ASSERT_TRUE(AccessCodeStore(windowSession.paths.AccessCodesPath)
                    .Set(AccessCode::Programming, QStringLiteral("7654321"), nullptr));
    bool shown = false;
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, actions.Prog, [&] {
            shown = actions.Prog->isVisible();
            actions.Prog->LumColorPanel1Click();
        });
    };

    actions.Prog->Label6->setText(QStringLiteral("AT15"));
    windowOp.type(QStringLiteral("7654321 ")); // a trailing blank is a wrong code
    closeWhenShown();
    actions.MenuItem31Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(actions.Prog->Label6->text(), QStringLiteral("   "));

    windowOp.type(QStringLiteral("7654321"));
    closeWhenShown();
    actions.MenuItem31Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(windowOp.messages.empty());

    std::vector<QString> items;
    for (const auto& handler : actions.Handlers()) {
        items.push_back(handler.item);
    }
    EXPECT_EQ(items, (std::vector<QString>{"MenuItem31", "MenuItem81"}));
}

} // namespace
} // namespace analyzer::test
