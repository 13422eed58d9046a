#include "analysis/graph_window.h"
#include "analysis/lum_chart_paint_box.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "report_fixture.h"
#include "shell/main_window.h"
#include "support/pdf_read_back.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"
#include "widgets/panel_pb.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class ReportWindows : public ::testing::Test {
protected:
    ReportWindows() {
        clock.date = test::ReportDay;
        window =
            std::make_unique<TMain>(clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), ""));
        window->SetUnattended(true);
        test::FillNetwork(window->session().database.IndicatorBase, 60);
        RefreshTable(window->session().ForDatabase());
        window->resize(1005, 632);
    }
    MainTableView& table() { return *window->StringGrid1; }
    QPoint line(int gridRow) {
        return table().visualRect(table().model()->index(gridRow - 1, 2)).center();
    }
    TGraphForm& graph() { return *window->findChild<TGraphForm*>(); }

    // Waits for the preview, checks it and closes it, or first saves it through the save
    // dialog when path is given.
    void AnswerPreview(const QString& caption, const QString& path, bool* seen) {
        test::OnNextModal([=](QWidget& modal) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&modal);
            ASSERT_NE(preview, nullptr) << modal.metaObject()->className();
            *seen = true;
            EXPECT_EQ(preview->windowTitle(), caption);
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([pages] { return pages->pageCount() > 0; }, 10000));
            if (!path.isEmpty()) {
                auto* save = preview->findChild<QToolButton*>(QStringLiteral("SavePdfButton"));
                ASSERT_NE(save, nullptr);
                test::OnNextModal([path](QWidget& chooser) {
                    auto* dialog = qobject_cast<QFileDialog*>(&chooser);
                    ASSERT_NE(dialog, nullptr) << chooser.metaObject()->className();
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сохранить отчёт в PDF"));
                    dialog->selectFile(path);
                    static_cast<QDialog*>(dialog)->accept();
                });
                EXPECT_TRUE(test::ClickOn(*save));
            }
            preview->reject();
        });
    }

    test::TempProgramDir dir;
    test::TestClock clock;
    std::unique_ptr<TMain> window;
};

// "Файл" → "Отчёт по базе данных...": the preview shows the pages, its button saves them as PDF.
TEST_F(ReportWindows, TheDatabaseReportFromTheMenuIsSavedAsPdf) {
    ASSERT_TRUE(test::ShowActive(*window));
    QMenu* file = test::OpenMenuBarMenu(*window->menuBar(), QStringLiteral("Файл"));
    ASSERT_NE(file, nullptr);
    QStringList items;
    for (QAction* action : file->actions()) {
        items << action->text();
    }
    const qsizetype at = items.indexOf(QStringLiteral("Отчёт по базе данных..."));
    ASSERT_GE(at, 0);
    EXPECT_EQ(items.value(at + 1), QStringLiteral("Экспорт таблицы в CSV..."));

    const QString path = dir.file(QStringLiteral("отчёт.pdf"));
    bool seen = false;
    AnswerPreview(QStringLiteral("Отчёт по базе данных"), path, &seen);
    ASSERT_TRUE(test::ClickMenuItem(*file, *window->Item("MenuItemDatabaseReport")));
    EXPECT_TRUE(seen);
    ASSERT_TRUE(dir.exists(QStringLiteral("отчёт.pdf")));
    const QString text = test::PdfText(path).text;
    EXPECT_TRUE(text.contains(QStringLiteral("Индикаторов в базе: 60")));
    EXPECT_TRUE(text.contains(QStringLiteral("Таблица индикаторов")));
    EXPECT_EQ(window->PanelPB4->Caption(), QStringLiteral("Отчёт сохранен в файле отчёт.pdf"));
}

// The table's pop-up menu: the card of the line under the click.
TEST_F(ReportWindows, TheCardOfTheLineUnderARightClick) {
    ASSERT_TRUE(test::ShowActive(*window));
    const Session& s = window->session();
    const uint32_t third = s.database.IndicatorBase[s.database.RowMap[3]].IdNumber;
    EXPECT_TRUE(test::ClickOn(*table().viewport(), line(3), Qt::RightButton));
    ASSERT_TRUE(window->PopupMenu1->isVisible());
    const QString path = dir.file(QStringLiteral("card.pdf"));
    bool seen = false;
    AnswerPreview(QStringLiteral("Карточка индикатора № ") + QString::number(third), path, &seen);
    ASSERT_TRUE(test::ClickMenuItem(*window->PopupMenu1, *window->Item("MenuItemIndicatorCard")));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(test::PdfText(path).text.contains(QStringLiteral("Карточка индикатора № ") +
                                                  QString::number(third)));
}

// The graph window's chart menu: the card of the indicator it shows.
TEST_F(ReportWindows, TheCardFromTheGraphWindowsChartMenu) {
    ASSERT_TRUE(test::ShowActive(*window));
    const Session& s = window->session();
    const uint32_t second = s.database.IndicatorBase[s.database.RowMap[2]].IdNumber;
    ASSERT_TRUE(test::DoubleClickOn(*table().viewport(), line(2)));
    ASSERT_TRUE(graph().isVisible());
    ASSERT_TRUE(test::ShowActive(graph()));
    TLumChartPaintBox& chart = *graph().LumChartPaintBox1;
    EXPECT_TRUE(test::ClickOn(chart, chart.rect().center(), Qt::RightButton));
    ASSERT_TRUE(graph().PopupMenu1->isVisible());
    auto* item = graph().PopupMenu1->findChild<QAction*>(QStringLiteral("MenuItemIndicatorCard"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Карточка индикатора..."));
    bool seen = false;
    AnswerPreview(QStringLiteral("Карточка индикатора № ") + QString::number(second), {}, &seen);
    ASSERT_TRUE(test::ClickMenuItem(*graph().PopupMenu1, *item));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(graph().isVisible()); // the window stays as it was
}

} // namespace
} // namespace analyzer
