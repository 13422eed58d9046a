// The reset wizard as a real widget, led through its steps against the simulated analyzer.
#include "window_fixture.h"

#include "programming/reset_wizard_window.h"
#include "support/ui_events.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace analyzer::test {
namespace {

class TclrinitfTest : public ProgrammingWindowTest {
protected:
    TclrinitfTest() {
        wizard.Restart();
        wizard.show();
    }
    QString FirstLine() const {
        return wizard.Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0);
    }
    // The buttons as the person presses them: a click at their centre.
    void Ok() { EXPECT_TRUE(Click(wizard, "ButtonPaintBox3")); }
    void Next() { EXPECT_TRUE(Click(wizard, "ButtonPaintBox2")); }

    Tclrinitf wizard{windowSession.ForProgramming()};
};

TEST_F(TclrinitfTest, OpensAtStepOne) {
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Сброс инициализации ИКП"));
    EXPECT_EQ(wizard.size(), QSize(537, 337));
    EXPECT_EQ(wizard.State().step, 1);
    EXPECT_EQ(wizard.Memo1->toPlainText().split(QLatin1Char('\n')).size(), 13);
    EXPECT_EQ(FirstLine(), QStringLiteral("Шаг 1. Подключение анализатора."));
    EXPECT_EQ(wizard.Label1->text(), QStringLiteral("Шаг 1"));
    EXPECT_FALSE(wizard.ButtonPaintBox1->isEnabled());
    EXPECT_TRUE(wizard.ButtonPaintBox2->isEnabled());
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral(" - "));
    EXPECT_EQ(wizard.ProgressBar1->value(), 0);
    EXPECT_TRUE(wizard.Timer1->isActive());
    EXPECT_EQ(wizard.Timer1->interval(), 100);
    EXPECT_TRUE(wizard.Memo1->isReadOnly());
}

TEST_F(TclrinitfTest, NavigationRunsNothing) {
    for (int i = 0; i < 4; ++i) {
        Next();
    }
    EXPECT_FALSE(Click(wizard, "ButtonPaintBox2")); // disabled at the last step
    EXPECT_EQ(wizard.State().step, 5);
    EXPECT_EQ(wizard.Label1->text(), QStringLiteral("Шаг 5"));
    EXPECT_FALSE(wizard.ButtonPaintBox2->isEnabled());
    EXPECT_TRUE(wizard.ButtonPaintBox1->isEnabled());
    EXPECT_EQ(FirstLine(), QStringLiteral("Шаг 5. Выключение режима программирования."));
    EXPECT_TRUE(Click(wizard, "ButtonPaintBox1")); // "< Назад"
    EXPECT_EQ(FirstLine(), QStringLiteral("Шаг 4. Отключение ИКП."));
    EXPECT_TRUE(device.RequestLog().empty());

    // Opening again starts over.
    wizard.Restart();
    EXPECT_EQ(wizard.State().step, 1);
    EXPECT_EQ(FirstLine(), QStringLiteral("Шаг 1. Подключение анализатора."));
}

TEST_F(TclrinitfTest, ResetsAnIndicatorStepByStep) {
    IndicatorImage indicator{};
    indicator[0] = 24;
    indicator[1] = 6;
    indicator[2] = 1;
    // The number in bytes 48 to 50, high byte first: 1 * 65536 + 17 * 256 + 112 = 70000, the value
    // step 2 shows below.
    indicator[48] = 1;
    indicator[49] = 17;
    indicator[50] = 112;
    indicator[51] = 9;
    device.SetIndicatorMemory(indicator);

    Ok();
    EXPECT_TRUE(device.ProgrammingMode());
    Next();
    Ok();
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("ИН ИКП = 70000"));
    Next();
    Ok();
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("Завершено"));
    EXPECT_EQ(wizard.ProgressBar1->value(), 0);
    Next();
    // Step 4 succeeds only with the indicator unplugged, so this has to come before its Ok.
    device.SetIndicatorConnected(false);
    Ok();
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("Отключен"));
    Next();
    Ok();
    EXPECT_FALSE(device.ProgrammingMode());

    IndicatorImage expected{};
    // Only bytes 48 to 63 survive the reset; the date in bytes 0 to 2 becomes zero with the rest
    // of the field record.
    std::copy(indicator.begin() + 48, indicator.end(), expected.begin() + 48);
    EXPECT_EQ(device.GetIndicatorMemory(), expected);
    EXPECT_TRUE(windowOp.messages.empty());
    // Completing the last step does not close the wizard, unlike the corrosion case.
    EXPECT_TRUE(wizard.isVisible());
}

TEST_F(TclrinitfTest, CorrosionClosesTheWizard) {
    IndicatorImage indicator{};
    // One nonzero byte in the field record outside the date in bytes 0 to 2 is enough to count as
    // corrosion.
    indicator[10] = 13;
    device.SetIndicatorMemory(indicator);
    Ok();
    // Step 2 is passed without its Ok; step 3 reads the indicator itself and does not depend on
    // it.
    Next();
    Next();
    Ok();
    ASSERT_EQ(windowOp.messages.size(), 1u);
    EXPECT_TRUE(windowOp.messages[0].text.startsWith(
        QStringLiteral("ИКП имеет скорродировавшие элементы индикации.$")));
    EXPECT_FALSE(wizard.isVisible());
    // The timer must stop together with the window, not just the window disappear.
    EXPECT_FALSE(wizard.Timer1->isActive());
    EXPECT_EQ(device.GetIndicatorMemory(), indicator);
}

TEST_F(TclrinitfTest, OneActionAtATimeWhileTheNavigationStaysUsable) {
    ASSERT_TRUE(ShowActive(wizard));
    Ok();
    Next();
    Next();
    device.ClearLog();
    bool checked = false;
    windowOp.hook = [&] {
        EXPECT_TRUE(wizard.Busy());
        EXPECT_FALSE(wizard.ButtonPaintBox3->isEnabled());
        EXPECT_FALSE(wizard.ButtonPaintBox5->isEnabled());
        EXPECT_TRUE(wizard.ButtonPaintBox4->isEnabled());
        wizard.ButtonPaintBox3Click(); // ignored
        wizard.ButtonPaintBox5Click(); // ignored
        wizard.close();                // ignored
        PressKey(Qt::Key_Return);      // the keys of the two disabled buttons do nothing
        PressKey(Qt::Key_Escape);
        EXPECT_TRUE(wizard.isVisible());
        PressKey(Qt::Key_Right, Qt::AltModifier); // moves on; the action goes on with step 3
        checked = true;
    };
    Ok();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Count(41), 1); // one action: one fresh read of the indicator
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("Завершено"));
    EXPECT_EQ(wizard.State().step, 4);
    EXPECT_TRUE(windowOp.messages.empty());
    EXPECT_TRUE(wizard.ButtonPaintBox3->isEnabled());

    EXPECT_TRUE(Click(wizard, "ButtonPaintBox5")); // "Закрыть"
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(wizard.Timer1->isActive());
}

// The whole reset with the keyboard alone: Enter for "Ok", Alt+→ and Alt+← for the steps, F1 for
// the help and Esc to close; a key whose button is disabled does nothing.
TEST_F(TclrinitfTest, TheKeyboardAloneResetsAnIndicator) {
    IndicatorImage indicator{};
    indicator[2] = 5;
    indicator[48] = 0;
    indicator[49] = 48;
    indicator[50] = 57;
    indicator[51] = 9;
    device.SetIndicatorMemory(indicator);
    ASSERT_TRUE(ShowActive(wizard));
    EXPECT_EQ(wizard.ButtonPaintBox1->toolTip(), QStringLiteral("Alt+←"));
    EXPECT_EQ(wizard.ButtonPaintBox2->toolTip(), QStringLiteral("Alt+→"));
    EXPECT_EQ(wizard.ButtonPaintBox3->toolTip(), QStringLiteral("Enter"));
    EXPECT_EQ(wizard.ButtonPaintBox4->toolTip(), QStringLiteral("F1"));
    EXPECT_EQ(wizard.ButtonPaintBox5->toolTip(), QStringLiteral("Esc"));

    PressKey(Qt::Key_Left, Qt::AltModifier); // "< Назад" is disabled at step 1
    EXPECT_EQ(wizard.State().step, 1);
    EXPECT_TRUE(device.RequestLog().empty());
    PressKey(Qt::Key_Return); // step 1: the programming mode
    EXPECT_TRUE(device.ProgrammingMode());
    PressKey(Qt::Key_Right, Qt::AltModifier);
    PressKey(Qt::Key_Return); // step 2: the indicator's number
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("ИН ИКП = 12345"));
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(FirstLine(), QStringLiteral("Шаг 3. Перепрограммирование ИКП."));
    PressKey(Qt::Key_Return); // step 3: the reset
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("Завершено"));
    PressKey(Qt::Key_Right, Qt::AltModifier);
    device.SetIndicatorConnected(false);
    PressKey(Qt::Key_Return); // step 4
    EXPECT_EQ(wizard.LumColorPanel1->Text(), QStringLiteral("Отключен"));
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(wizard.State().step, 5);
    PressKey(Qt::Key_Right, Qt::AltModifier); // "Вперед >" is disabled at step 5
    EXPECT_EQ(wizard.State().step, 5);
    PressKey(Qt::Key_Left, Qt::AltModifier);
    PressKey(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(wizard.State().step, 5);
    PressKey(Qt::Key_Return); // step 5: out of the programming mode
    EXPECT_FALSE(device.ProgrammingMode());
    PressKey(Qt::Key_F1);
    EXPECT_EQ(windowOp.helpTopics, std::vector<int>{16});

    IndicatorImage expected{};
    std::copy(indicator.begin() + 48, indicator.end(), expected.begin() + 48);
    EXPECT_EQ(device.GetIndicatorMemory(), expected);
    EXPECT_TRUE(windowOp.messages.empty());
    EXPECT_TRUE(wizard.isVisible());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(wizard.Timer1->isActive());
}

TEST_F(TclrinitfTest, HelpOpensTopic16) {
    EXPECT_TRUE(Click(wizard, "ButtonPaintBox4"));
    EXPECT_EQ(windowOp.helpTopics, std::vector<int>{16});
}

} // namespace
} // namespace analyzer::test
