// The service functions as the main window offers them.
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class MainWindowServiceTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    test::TestClock clock;
    TMain window{clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), "")};
};

// The access code is typed unseen.
TEST_F(MainWindowServiceTest, SecretsAreTypedWithoutEcho) {
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        echo = edit->echoMode();
        edit->setText(QStringLiteral("4815162"));
        dialog->accept();
    });
    EXPECT_EQ(window.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль")),
              QStringLiteral("4815162"));
    EXPECT_EQ(echo, QLineEdit::Password);

    QTimer::singleShot(0, &window, [&] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(window.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль")),
              QString());
}

} // namespace
} // namespace analyzer
