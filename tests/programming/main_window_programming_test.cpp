// The main window's programming items: wired, and opening their windows.
#include "app/access_codes.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"
#include "shell/main_window.h"
#include "support/secret_box.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer {
namespace {

// Drives the main window's programming items through their own actions and checks which modal
// windows come up. Triggering an item blocks while its modal window is open, so each test first
// queues a step with WhenModal; the step runs inside the modal event loop, looks at the window and
// closes it, which lets the trigger return. The window member is built from the clock and the
// temporary directory, so it has to stay declared after them.
class MainWindowProgramming : public ::testing::Test {
protected:
    MainWindowProgramming() { window.SetUnattended(true); }

    // Runs `step` once the next modal window is up.
    static void WhenModal(std::function<void(QWidget*)> step) {
        // The zero timer cannot fire before control is back in an event loop, which here is the
        // loop of the modal window. WhenModal must therefore be called before the trigger, not
        // after it.
        QTimer::singleShot(0, [step = std::move(step)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            step(modal);
        });
    }

    test::TempProgramDir dir;
    test::TestClock clock;
    TMain window{clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), "")};
};

TEST_F(MainWindowProgramming, ResetWizardOpensAtStepOne) {
    QAction* item = window.Item("MenuItem81");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    auto* wizard = window.findChild<Tclrinitf*>();
    ASSERT_NE(wizard, nullptr);
    wizard->ButtonPaintBox2Click(); // left at step 2 last time
    int shownStep = 0;
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, wizard);
        shownStep = wizard->State().step;
        wizard->ButtonPaintBox5Click();
    });
    item->trigger();
    EXPECT_EQ(shownStep, 1);
    EXPECT_FALSE(wizard->isVisible());

    // The same with the mouse: "Анализатор" → "Сброс инициализации ИКП", then "Закрыть".
    window.resize(1005, 632);
    ASSERT_TRUE(test::ShowActive(window));
    QMenu* analyzer = test::OpenMenuBarMenu(*window.menuBar(), QStringLiteral("Анализатор"));
    ASSERT_NE(analyzer, nullptr);
    shownStep = 0;
    test::OnNextModal([&](QWidget& modal) {
        EXPECT_EQ(&modal, wizard);
        shownStep = wizard->State().step;
        EXPECT_TRUE(test::Click(modal, "ButtonPaintBox5"));
    });
    ASSERT_TRUE(test::ClickMenuItem(*analyzer, *item));
    EXPECT_EQ(shownStep, 1);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(MainWindowProgramming, ProgrammingWindowOpensForTheRightCodeOnly) {
    QAction* item = window.Item("MenuItem31");
    ASSERT_NE(item, nullptr);
    // Hidden, and so out of reach, until the service access.
    EXPECT_FALSE(item->isVisible());
    window.session().service.ServiceAccessGranted = true;
    window.Timer2->start(0);
    for (int i = 0; i < 20 && !item->isVisible(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    ASSERT_TRUE(AccessCodeStore(window.session().paths.AccessCodesPath)
                    .Set(AccessCode::Programming, QStringLiteral("1357913"), nullptr));
    auto* prog = window.findChild<TProg*>();
    ASSERT_NE(prog, nullptr);

    for (const char* answer : {"1357912", "1357913"}) {
        bool opened = false;
        WhenModal([&](QWidget* modal) {
            // The code is typed unseen, as the service code is.
            auto* box = qobject_cast<SecretInputBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Ввод пароля"));
            EXPECT_EQ(box->LabelText(),
                      QStringLiteral("Пароль для входа в режим программирования:"));
            test::TypeIntoSecretBox(box, QString::fromLatin1(answer));
            // The programming window, if the code opened it (typing lets events run, so this
            // is asked for only once the box is closing).
            QTimer::singleShot(0, [&] {
                opened = QApplication::activeModalWidget() == prog;
                EXPECT_EQ(prog->Label6->text(), QStringLiteral("   "));
                prog->LumColorPanel1Click();
            });
        });
        item->trigger();
        QApplication::processEvents(); // the check set for a window that did not open
        EXPECT_EQ(opened, QByteArray(answer) == "1357913") << answer;
    }
}

} // namespace
} // namespace analyzer
