// "Справка" → "Журнал обмена с анализатором...": a trace started and stopped from the window.
#include "link/link_fixture.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "widgets/lum_color_panel.h"
#include "widgets/lum_progress_bar.h"
#include "widgets/panel_pb.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class TraceMenu : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<TMain>(
            clock_, ProgramPaths::For(dir_.file("analyzer"), dir_.path(), {}));
        window_->SetUnattended(true);
        window_->session().link.SetPortRoots(test::IsolatedPortRoots(system_));
        QString error;
        ASSERT_TRUE(demo_.Start(window_->session().link, &error)) << error.toStdString();
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    // Clicks the item; the save dialog it opens gets the file typed into its name field and
    // Enter, as a person does, or Escape for an empty name. What the dialog proposed.
    QString ClickTraceItemAnswering(const QString& typed) {
        QString proposed;
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            asked = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                dialog->reject();
                return;
            }
            proposed = name->text();
            // Enter (or Escape) until the dialog is gone: the first may go to the field's list
            // of names, which fills from a thread at no fixed time.
            const auto press = [&](Qt::Key key) {
                for (int i = 0; i < 5 && dialog->isVisible(); ++i) {
                    QTest::keyClick(name, key);
                    QTest::qWait(20);
                }
            };
            if (typed.isEmpty()) {
                press(Qt::Key_Escape);
                return;
            }
            name->selectAll();
            QTest::keyClicks(name, typed);
            press(Qt::Key_Return);
        });
        // A dialog that would not take the answer fails the test instead of hanging it.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        guard.start(5000);
        window_->Item("MenuItemTrace")->trigger();
        EXPECT_TRUE(asked) << "no save dialog";
        return proposed;
    }
    QString TraceText(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    test::TempProgramDir dir_;
    test::TempProgramDir system_;
    test::TempProgramDir elsewhere_;
    test::TestClock clock_;
    DemoAnalyzer demo_;
    std::unique_ptr<TMain> window_;
};

TEST_F(TraceMenu, TheLastItemOfHelpStartsATraceThatTheStatusShowsAndStopsIt) {
    QAction* item = window_->Item("MenuItemTrace");
    const QList<QAction*> help = window_->Menu("HelpMenu")->actions();
    ASSERT_FALSE(help.isEmpty());
    EXPECT_EQ(help.last(), item);
    EXPECT_EQ(item->text(), QStringLiteral("Журнал обмена с анализатором..."));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(window_->PanelTrace->isHidden());

    const QString path = elsewhere_.file("trace.txt");
    EXPECT_EQ(ClickTraceItemAnswering(path), QStringLiteral("analyzer-trace.txt"));
    ASSERT_TRUE(window_->TraceRunning());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window_->PanelTrace->isVisible());
    EXPECT_TRUE(window_->PanelTrace->Caption().startsWith(QStringLiteral("Журнал обмена: ")));
    EXPECT_EQ(window_->PanelTrace->toolTip(), path);
    EXPECT_EQ(window_->PanelPB4->Caption(), QStringLiteral("Журнал обмена: ") + path);
    // The trace's panel sits between the progress bar and "Выход", overlapping neither.
    EXPECT_LE(window_->LumProgressBar1->geometry().right(), window_->PanelTrace->geometry().left());
    EXPECT_LE(window_->PanelTrace->geometry().right(), window_->LumColorPanel1->geometry().left());

    window_->Item("MenuItem18")->trigger(); // "Считать номер анализатора": a search and a read
    const QString recorded = TraceText(path);
    EXPECT_TRUE(recorded.contains(QStringLiteral("trace  analyzer "))) << recorded.toStdString();
    EXPECT_TRUE(recorded.contains(QStringLiteral(" 34 ReadSerialNumber")))
        << recorded.toStdString();

    window_->Item("MenuItemTrace")->trigger(); // stops, without a dialog
    EXPECT_FALSE(window_->TraceRunning());
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(window_->PanelTrace->isHidden());
    EXPECT_EQ(window_->PanelPB4->Caption(), QStringLiteral("Журнал обмена остановлен: ") + path);
    const QString stopped = TraceText(path);
    EXPECT_TRUE(stopped.endsWith(QStringLiteral("stops the trace\n"))) << stopped.toStdString();
    window_->Item("MenuItem18")->trigger();
    EXPECT_EQ(TraceText(path), stopped);

    // The next start proposes the file chosen last.
    EXPECT_EQ(ClickTraceItemAnswering({}), QStringLiteral("trace.txt"));
    EXPECT_FALSE(item->isChecked());
}

TEST_F(TraceMenu, ACancelledOrUnwritableFileStartsNothing) {
    ClickTraceItemAnswering({});
    EXPECT_FALSE(window_->TraceRunning());
    EXPECT_FALSE(window_->Item("MenuItemTrace")->isChecked());

    // A folder nobody may create files in, root included.
    QString error;
    EXPECT_FALSE(window_->StartTrace(QStringLiteral("/proc/analyzer-trace.txt"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("/proc/analyzer-trace.txt")))
        << error.toStdString();
    EXPECT_FALSE(window_->TraceRunning());
    EXPECT_FALSE(window_->Item("MenuItemTrace")->isChecked());
    EXPECT_TRUE(window_->PanelTrace->isHidden());
}

// --trace FILE at start, before the window shows: the item and the panel show the trace running.
TEST_F(TraceMenu, ATraceStartedWithTheProgramShowsAsChecked) {
    window_->hide();
    QString error;
    ASSERT_TRUE(window_->StartTrace(elsewhere_.file("start.txt"), &error)) << error.toStdString();
    window_->show();
    EXPECT_TRUE(window_->Item("MenuItemTrace")->isChecked());
    EXPECT_TRUE(window_->PanelTrace->isVisible());
    EXPECT_TRUE(window_->PanelTrace->Caption().startsWith(QStringLiteral("Журнал обмена: ")));
    EXPECT_EQ(window_->PanelTrace->geometry().top(), window_->LumProgressBar1->geometry().top());
    EXPECT_GT(window_->PanelTrace->width(), 0);
}

} // namespace
} // namespace analyzer
