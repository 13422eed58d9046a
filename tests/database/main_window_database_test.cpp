#include "database/main_table.h"
#include "database/main_table_view.h"
#include "shell/main_window.h"
#include "shell/text_edit_window.h"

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
         {window->MenuItem2, window->MenuItem3, window->MenuItem40, window->MenuItem41,
          window->MenuItem43, window->MenuItem44, window->MenuItem17, window->MenuItem21,
          window->MenuItem24, window->MenuItem4, window->MenuItem5, window->MenuItem6,
          window->MenuItem8, window->MenuItem9, window->MenuItem83, window->MenuItem61,
          window->MenuItem62, window->MenuItem63}) {
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_FALSE(window->MenuItem56->isEnabled());
}

// A newcomer loads every record, annotates one, saves, quits, starts again and opens the data.
TEST_F(MainWindowDatabase, LoadAnnotateSaveQuitAndReopen) {
    device.FillSample(40, 9);
    IndicatorRecord annotated;
    {
        auto window = makeWindow();
        Session& s = window->session();
        window->MenuItem21->trigger();
        EXPECT_EQ(s.database.IndicatorBase.FindFreeRow(), 41);
        EXPECT_TRUE(s.database.UnsavedAnalyzerData);
        // Quitting now asks whether to save; with no answer the program stays.
        EXPECT_FALSE(window->CloseProgram());
        EXPECT_FALSE(dir.exists(QStringLiteral("Analyzer.ini")));

        SelectGridRow(s, 7);
        QTimer::singleShot(0, window->Fedit, [&] {
            window->Fedit->Edit1()->setText(QStringLiteral("колодец 7, задвижка"));
            window->Fedit->Edit1()->returnPressed();
        });
        window->MenuItem6->trigger();
        annotated = s.database.IndicatorBase[s.database.SelectedRow];
        EXPECT_EQ(annotated.InfoText(), QStringLiteral("колодец 7, задвижка"));
        EXPECT_EQ(window->StringGrid1->model()->index(6, 6).data().toString(),
                  QStringLiteral(" колодец 7, задвижка"));

        window->MenuItem2->trigger(); // no file yet: saved without a question
        EXPECT_FALSE(s.database.UnsavedAnalyzerData);
        EXPECT_TRUE(window->CloseProgram());
        EXPECT_TRUE(dir.exists(QStringLiteral("Analyzer.ini")));
    }
    auto window = makeWindow();
    window->MenuItem3->trigger();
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
