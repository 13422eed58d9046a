// The service functions as the main window offers them.
#include "shell/main_window.h"
#include "support/secret_box.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class MainWindowServiceTest : public ::testing::Test {
protected:
    MainWindowServiceTest() { window.SetUnattended(true); }

    // Chooses "Ввести пароль доступа" with its shortcut Ctrl+P and types the answer into the box
    // it opens, then Enter.
    void TypeAccessCode(const QString& answer) {
        ASSERT_TRUE(test::ShowActive(window));
        bool asked = false;
        test::OnNextModal([&asked, answer](QWidget& box) {
            asked = qobject_cast<SecretInputBox*>(&box) != nullptr;
            test::TypeIntoSecretBox(&box, answer);
        });
        test::PressKey(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(asked);
    }
    void Timer2Tick() { QMetaObject::invokeMethod(window.Timer2, "timeout", Qt::DirectConnection); }

    static constexpr const char* HiddenItems[] = {"MenuItem30", "MenuItem19", "MenuItem20",
                                                  "MenuItem27", "MenuItem28", "MenuItem31",
                                                  "MenuItem80"};
    int VisibleHiddenItems() const {
        int visible = 0;
        for (const char* name : HiddenItems) {
            visible += window.Item(name)->isVisible() ? 1 : 0;
        }
        return visible;
    }

    test::TempProgramDir dir;
    test::TestClock clock;
    TMain window{clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), "")};
};

// The service engineer sets the code with the program's option; only that code unlocks the
// hidden items, and the next tick of the main window's timer shows them.
TEST_F(MainWindowServiceTest, TheCodeSetThroughTheOptionUnlocksTheServiceItems) {
    // The window already exists when the other process stores the code in the same program
    // directory, so the test also requires that the window sees a code set after it was built.
    QProcess setter;
    setter.start(QStringLiteral(ANALYZER_BINARY),
                 {"--program-dir", dir.path(), "--set-access-code", "service"});
    ASSERT_TRUE(setter.waitForStarted(10000));
    // The code goes in twice, one line each. Closing the channel then gives the program an end of
    // input, so it can't sit waiting for more.
    setter.write("2718281\n2718281\n");
    setter.closeWriteChannel();
    ASSERT_TRUE(setter.waitForFinished(60000));
    ASSERT_EQ(setter.exitCode(), 0);

    EXPECT_EQ(window.Item("MenuItem29")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(window.Item("MenuItem80")->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
    // The second one is the right code with one more digit, which a comparison of the beginning
    // alone would let through.
    for (const char* wrong : {"1234567", "27182810"}) {
        TypeAccessCode(QString::fromLatin1(wrong));
        Timer2Tick();
        EXPECT_EQ(VisibleHiddenItems(), 0) << wrong;
    }
    TypeAccessCode(QStringLiteral("2718281"));
    EXPECT_EQ(VisibleHiddenItems(), 0); // until the timer's next tick
    Timer2Tick();
    EXPECT_EQ(VisibleHiddenItems(), 7);
    // MenuItem84 and MenuItem25 aren't among the hidden items, so they are checked only for being
    // enabled.
    for (const char* name : {"MenuItem30", "MenuItem80", "MenuItem84", "MenuItem25"}) {
        EXPECT_TRUE(window.Item(name)->isEnabled()) << name;
    }
}

// The access code is typed unseen: the box shows a dot per key, keeps nothing after it closes,
// and a cancel gives no answer.
TEST_F(MainWindowServiceTest, SecretsAreTypedWithoutEcho) {
    QString caption;
    QString prompt;
    int dots = 0;
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<SecretInputBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        prompt = box->LabelText();
        QTest::keyClicks(box->Field(), QStringLiteral("4815x"));
        QTest::keyClick(box->Field(), Qt::Key_Backspace);
        dots = box->Field()->Length();
        // No text to be read back: the line draws dots and has no text property.
        EXPECT_FALSE(box->Field()->property("text").isValid());
        QTest::keyClicks(box->Field(), QStringLiteral("162"));
        QTest::keyClick(box->Field(), Qt::Key_Return);
    });
    EXPECT_EQ(window.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль")),
              QStringLiteral("4815162"));
    EXPECT_EQ(caption, QStringLiteral("Ввод пароля"));
    EXPECT_EQ(prompt, QStringLiteral("Пароль"));
    EXPECT_EQ(dots, 4);

    QTimer::singleShot(0, &window, [] {
        QWidget* field = QApplication::activeModalWidget()->focusWidget();
        QTest::keyClicks(field, QStringLiteral("123"));
        QTest::keyClick(field, Qt::Key_Escape);
    });
    EXPECT_EQ(window.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль")),
              QString());
    QTimer::singleShot(0, &window, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(window.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль")),
              QString());
}

} // namespace
} // namespace analyzer
