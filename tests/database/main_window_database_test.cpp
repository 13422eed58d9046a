#include "database/main_table.h"
#include "database/main_table_view.h"
#include "database/text_edit_window.h"
#include "shell/main_window.h"

#include "analyzer_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::AnalyzerFixture;

class MainWindowDatabase : public ::testing::Test, public AnalyzerFixture {
protected:
    std::unique_ptr<TMain> makeWindow() {
        auto window = std::make_unique<TMain>(
            clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
        window->SetUnattended(true);
        window->session().link.Port.Directory().SetRoots(Roots());
        return window;
    }
};

TEST_F(MainWindowDatabase, TableAndItemsAreWiredIn) {
    auto window = makeWindow();
    ASSERT_NE(window->StringGrid1, nullptr);
    EXPECT_EQ(window->StringGrid1->parentWidget(), window->TableArea);
    for (QAction* item :
         {window->Item("MenuItem2"), window->Item("MenuItem3"), window->Item("MenuItem40"),
          window->Item("MenuItem41"), window->Item("MenuItem43"), window->Item("MenuItem44"),
          window->Item("MenuItem17"), window->Item("MenuItem21"), window->Item("MenuItem24"),
          window->Item("MenuItem4"), window->Item("MenuItem5"), window->Item("MenuItem6"),
          window->Item("MenuItem8"), window->Item("MenuItem9"), window->Item("MenuItem83"),
          window->Item("MenuItem61"), window->Item("MenuItem62"), window->Item("MenuItem63")}) {
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_FALSE(window->Item("MenuItem56")->isEnabled());
}

// A newcomer loads every record, annotates one, saves, quits, starts again and opens the data.
TEST_F(MainWindowDatabase, LoadAnnotateSaveQuitAndReopen) {
    device.FillSample(40, 9);
    IndicatorRecord annotated;
    {
        auto window = makeWindow();
        Session& s = window->session();
        window->Item("MenuItem21")->trigger();
        EXPECT_EQ(s.database.IndicatorBase.FindFreeRow(), 41);
        EXPECT_TRUE(s.database.UnsavedAnalyzerData);
        // Quitting now asks whether to save; with no answer the program stays.
        EXPECT_FALSE(window->CloseProgram());
        EXPECT_FALSE(dir.exists(QStringLiteral("Analyzer.ini")));

        SelectGridRow(s, 7);
        auto* fedit = window->findChild<TFedit*>();
        ASSERT_NE(fedit, nullptr);
        QTimer::singleShot(0, fedit, [&] {
            fedit->Edit1()->setText(QStringLiteral("колодец 7, задвижка"));
            fedit->Edit1()->returnPressed();
        });
        window->Item("MenuItem6")->trigger();
        annotated = s.database.IndicatorBase[s.database.SelectedRow];
        EXPECT_EQ(annotated.InfoText(), QStringLiteral("колодец 7, задвижка"));
        EXPECT_EQ(window->StringGrid1->model()->index(6, 6).data().toString(),
                  QStringLiteral(" колодец 7, задвижка"));

        window->Item("MenuItem2")->trigger(); // no file yet: saved without a question
        EXPECT_FALSE(s.database.UnsavedAnalyzerData);
        EXPECT_TRUE(window->CloseProgram());
        EXPECT_TRUE(dir.exists(QStringLiteral("Analyzer.ini")));
    }
    auto window = makeWindow();
    window->Item("MenuItem3")->trigger();
    Session& s = window->session();
    EXPECT_TRUE(s.database.DatabaseLoaded);
    EXPECT_EQ(s.database.IndicatorBase.FindFreeRow(), 41);
    bool found = false;
    for (int row = 1; row <= 40; ++row) {
        found = found || s.database.IndicatorBase[row] == annotated;
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace analyzer
