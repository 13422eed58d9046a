#include "shell/analyzer_application.h"
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace analyzer {
namespace {

// Every text a person reads on the buttons and edit menus of a dialog, without the marks of the
// keyboard accelerators.
QStringList TextsOf(const QWidget& dialog) {
    QStringList texts;
    for (const auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            texts << QString(button->text()).remove(QLatin1Char('&'));
        }
    }
    for (auto* edit : dialog.findChildren<QLineEdit*>()) {
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (const QAction* action : menu->actions()) {
            texts << QString(action->text()).remove(QLatin1Char('&'));
        }
    }
    return texts;
}

bool AnyContains(const QStringList& texts, const QString& word) {
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&](const QString& t) { return t.contains(word, Qt::CaseInsensitive); });
}

// Qt's own dialogs speak Russian as the program's windows do, with the translation the program
// installs at start-up.
class RussianDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        translator_ = InstallQtRussian();
        ASSERT_NE(translator_, nullptr) << "qtbase_ru.qm is missing (qt6-translations-l10n)";
        window_ = std::make_unique<TMain>(
            clock_, ProgramPaths::For(dir_.file(QStringLiteral("analyzer")), dir_.path(), {}));
        window_->SetUnattended(true);
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        if (translator_ != nullptr) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }

    // The texts of the modal dialog an item opens, read while it is shown; then it is cancelled.
    QStringList TextsOfDialogOpenedBy(const char* item, std::function<bool(QWidget*)> expected) {
        QStringList texts;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            seen = dialog != nullptr && expected(dialog);
            if (dialog != nullptr) {
                texts = TextsOf(*dialog);
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        window_->Item(item)->trigger();
        EXPECT_TRUE(seen) << item;
        return texts;
    }

    test::TempProgramDir dir_;
    test::TestClock clock_;
    QTranslator* translator_ = nullptr;
    std::unique_ptr<TMain> window_;
};

TEST_F(RussianDialogs, TheSaveDialogOfTheCsvExportIsQtsOwnInRussian) {
    const QStringList texts = TextsOfDialogOpenedBy("MenuItemExportCsv", [](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // Qt's own widgets, never the desktop's dialog, whose language Qt does not choose.
        return dialog != nullptr && dialog->testOption(QFileDialog::DontUseNativeDialog);
    });
    EXPECT_TRUE(texts.contains(QStringLiteral("Сохранить"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join('|').toStdString();
    for (const char* english : {"Cancel", "Save", "Paste", "Look in", "File name"}) {
        EXPECT_FALSE(AnyContains(texts, QLatin1String(english)))
            << english << " in " << texts.join('|').toStdString();
    }
}

TEST_F(RussianDialogs, AnInputBoxAndTheMenuOfItsEditAreInRussian) {
    // "Найти индикатор" asks for the number in an input box.
    const QStringList texts = TextsOfDialogOpenedBy(
        "MenuItem4", [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; });
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join('|').toStdString();
    EXPECT_TRUE(AnyContains(texts, QStringLiteral("Вставить"))) << texts.join('|').toStdString();
    for (const char* english : {"Cancel", "Paste", "Select All"}) {
        EXPECT_FALSE(AnyContains(texts, QLatin1String(english)))
            << english << " in " << texts.join('|').toStdString();
    }
}

} // namespace
} // namespace analyzer
