#include "analysis/graph_window.h"
#include "database/database_files.h"
#include "report/report_content.h"
#include "report/report_output.h"
#include "report/report_pages.h"
#include "report_fixture.h"
#include "shell/session.h"
#include "support/pdf_read_back.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "widgets/panel_pb.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace analyzer {
namespace {

using test::PdfPageCount;
using test::PdfPageImage;
using test::PdfText;
using test::ReportDay;

class ReportPdf : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& pdf) {
        QString error;
        EXPECT_TRUE(WriteReportFile(dir.file(name), pdf, &error)) << error.toStdString();
        return dir.file(name);
    }
    DatabaseReport Report(const IndicatorBase& base, bool virtualSpeed = false) const {
        return BuildDatabaseReport(base, settings, {ReportDay, virtualSpeed},
                                   QStringLiteral("/data/Analyzer.Fbd"));
    }
    // The number written after a label on one line of the page's layout text.
    static int CountAfter(const QString& text, const QString& label) {
        const QRegularExpression line(QRegularExpression::escape(label) +
                                      QStringLiteral(R"(\s+(\d+)\s)"));
        const auto match = line.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    test::TempProgramDir dir;
    ProgramSettings settings;
};

// The counts of the first page, read back by pdftotext, against counts made here from the records
// by the table's own colour rule.
TEST_F(ReportPdf, TheSummaryCountsTheNetworkAsTheTableColoursIt) {
    IndicatorBase base;
    test::FillNetwork(base, 140);
    std::map<RowShade, int> shades;
    std::map<uint32_t, int> analyzers;
    int total = 0;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        if (base[row].IdNumber != 0) {
            ++total;
            ++shades[RowShadeOf(base[row])];
            ++analyzers[base[row].AnalyzerNumber];
        }
    }
    ASSERT_GT(shades[RowShade::Error], 0);
    ASSERT_GT(shades[RowShade::FullWear], 0);
    const QString path = Write(QStringLiteral("network.pdf"), DatabaseReportPdf(Report(base)));
    const auto first = PdfText(path, 1, true);
    ASSERT_TRUE(first.ran);
    const QString& text = first.text;
    EXPECT_TRUE(
        text.contains(QStringLiteral("Отчёт о состоянии индикаторов коррозионных процессов")));
    EXPECT_TRUE(text.contains(QStringLiteral("Файл базы данных: /data/Analyzer.Fbd")));
    EXPECT_TRUE(text.contains(QStringLiteral("Дата отчёта: 02.01.2027")));
    EXPECT_EQ(CountAfter(text, QStringLiteral("Индикаторов в базе:")), total);
    EXPECT_EQ(CountAfter(text, QStringLiteral("Нулевой износ")), shades[RowShade::NoWear]);
    EXPECT_EQ(CountAfter(text, QStringLiteral("Частичный износ")), shades[RowShade::PartialWear]);
    EXPECT_EQ(CountAfter(text, QStringLiteral("Полный износ")), shades[RowShade::FullWear]);
    EXPECT_EQ(CountAfter(text, QStringLiteral("Ошибки в данных")), shades[RowShade::Error]);
    for (const auto& [number, count] : analyzers) {
        const QString name = number != 0 ? QString::number(number) : QStringLiteral("не указан");
        EXPECT_EQ(CountAfter(text, name), count) << number;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Скорость коррозии")));
    EXPECT_TRUE(text.contains(QStringLiteral("Степень коррозионного износа")));
    EXPECT_TRUE(text.contains(QStringLiteral("Требуют внимания в первую очередь")));
    EXPECT_TRUE(text.contains(QStringLiteral("мм/год")));
}

// Every page says which it is of how many, as pdfinfo counts them; the table's header stands on
// every page of the table, and every indicator is in it once.
TEST_F(ReportPdf, PagesAreNumberedAndTheTableHeaderRepeats) {
    IndicatorBase base;
    test::FillNetwork(base, 400);
    const DatabaseReport report = Report(base);
    const QString path = Write(QStringLiteral("pages.pdf"), DatabaseReportPdf(report));
    const int pages = PdfPageCount(path);
    ASSERT_GE(pages, 5);
    const auto info = test::PdfInfo(path);
    EXPECT_TRUE(info.text.contains(QStringLiteral("(A4)"))) << info.text.toStdString();
    QString table;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(path, page, true).text;
        EXPECT_TRUE(text.contains(QStringLiteral("Стр. %1 из %2").arg(page).arg(pages))) << page;
        if (text.contains(QStringLiteral("Таблица индикаторов")) || !table.isEmpty()) {
            EXPECT_TRUE(text.contains(QStringLiteral("Дополнительная"))) << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Скорость"))) << page;
            table += text;
        }
    }
    for (const ReportRow& row : report.rows) {
        const QRegularExpression line(
            QStringLiteral(R"(\b%1\s+%2\s)").arg(row.cells[0].trimmed(), row.cells[1].trimmed()));
        EXPECT_EQ(table.count(line), 1) << row.idNumber;
    }
}

TEST_F(ReportPdf, FontsAreEmbeddedAndNoPictureStandsInForADrawing) {
    IndicatorBase base;
    test::FillNetwork(base, 30);
    const DatabaseReport report = Report(base);
    const std::vector<IndicatorCard> cards{BuildIndicatorCard(base[2], {ReportDay, false})};
    for (const QString& path : {Write(QStringLiteral("r.pdf"), DatabaseReportPdf(report)),
                                Write(QStringLiteral("c.pdf"), IndicatorCardsPdf(cards))}) {
        const auto fonts = test::RunPdfTool(QStringLiteral("pdffonts"), {path});
        ASSERT_TRUE(fonts.ran);
        const QStringList lines = fonts.text.split('\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& line : lines) {
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral(R"(\s+yes\s+)"))))
                << line.toStdString();
        }
        // Charts and tables are lines, fills and text: no raster image in the file.
        const auto images = test::RunPdfTool(QStringLiteral("pdfimages"), {"-list", path});
        ASSERT_TRUE(images.ran);
        EXPECT_EQ(images.text.split('\n', Qt::SkipEmptyParts).size(), 2)
            << images.text.toStdString();
    }
}

// The card's figures are the graph window's texts for the same indicator on the same day.
TEST_F(ReportPdf, TheCardShowsWhatTheGraphWindowShows) {
    test::ScriptedOperator op;
    test::TestClock clock;
    clock.date = ReportDay;
    Session session(op, clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), {}));
    IndicatorBase base;
    test::FillNetwork(base, 14);
    for (bool virtualSpeed : {false, true}) {
        session.settings.FlagVirtualSpeed = virtualSpeed;
        for (int row : {2, 3, 5, 7, 9}) {
            SCOPED_TRACE(row);
            const IndicatorRecord& record = base[row];
            TGraphForm form(session.ForAnalysis(), nullptr);
            form.BuildIndicatorGraph(record);
            ASSERT_TRUE(form.isVisible());
            const IndicatorCard card = BuildIndicatorCard(record, {ReportDay, virtualSpeed});
            const QString path =
                Write(QStringLiteral("card.pdf"), IndicatorCardsPdf(std::vector{card}));
            const QString text = PdfText(path, 0, true).text;
            const std::pair<const char*, TPanelPB*> figures[] = {
                {"Количество эл. индикации", form.PanelPB5},
                {"Толщина одного эл. инд., мм", form.PanelPB6},
                {"Толщина пакета эл.инд., мм", form.PanelPB7},
                {"Коррозионный износ, мм", form.PanelPB8},
                {"Степень коррозионного износа", form.PanelPB9},
                {"Скорость коррозии, мм/год", form.PanelPB10}};
            for (const auto& [label, panel] : figures) {
                const QString shown = panel->Caption().trimmed();
                const QRegularExpression line(QRegularExpression::escape(QString::fromUtf8(label)) +
                                              QStringLiteral(R"(\s+)") +
                                              QRegularExpression::escape(shown) +
                                              QStringLiteral(R"((\s|$))"));
                EXPECT_TRUE(text.contains(line)) << label << " " << shown.toStdString();
            }
            EXPECT_TRUE(text.contains(QStringLiteral("Карточка индикатора № ") +
                                      form.PanelPB3->Caption().trimmed()));
            EXPECT_TRUE(text.contains(form.PanelPB4->Caption().trimmed())); // initialisation
            if (virtualSpeed && form.PanelPB2->isVisible()) {
                EXPECT_TRUE(text.contains(form.PanelPB2->Caption()));
            }
            EXPECT_TRUE(text.contains(QStringLiteral("График скорости коррозии.")));
            EXPECT_TRUE(text.contains(QStringLiteral("Элементы индикации")));
        }
    }
}

// pdftoppm's picture of a card has drawing in the place of each of its three charts.
TEST_F(ReportPdf, EachChartOfACardIsDrawn) {
    const IndicatorRecord record =
        test::PlateIndicator(4242, QDate(2015, 3, 1), {300, 620, 900, 1300, 1500}, 100123, 9.5);
    const std::vector<IndicatorCard> cards{BuildIndicatorCard(record, {ReportDay, false})};
    std::vector<ChartPlacement> charts;
    const QString path = dir.file(QStringLiteral("charts.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageLayout(ReportPageLayout());
        writer.setResolution(300);
        PaintIndicatorCards(writer, cards, &charts);
    }
    ASSERT_EQ(charts.size(), 3u);
    constexpr int Dpi = 50;
    for (const ChartPlacement& chart : charts) {
        const QImage page = PdfPageImage(path, chart.page, Dpi);
        ASSERT_FALSE(page.isNull());
        const QRectF& mm = chart.millimetres;
        // The inside of the chart, away from its frame.
        const QRect area(
            QPointF(mm.left() + mm.width() * 0.1, mm.top() + mm.height() * 0.1).toPoint() * Dpi /
                25.4,
            QSize(qRound(mm.width() * 0.8 * Dpi / 25.4), qRound(mm.height() * 0.8 * Dpi / 25.4)));
        ASSERT_TRUE(page.rect().contains(area));
        int drawn = 0;
        std::set<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                drawn += pixel != qRgb(255, 255, 255) ? 1 : 0;
                colours.insert(pixel);
            }
        }
        EXPECT_GT(drawn, area.width() * area.height() * 9 / 10) << chart.page;
        EXPECT_GT(colours.size(), 20u) << chart.page; // a gradient, lines and labels
    }
    // Below the last chart the page is blank paper.
    const ChartPlacement& last = charts.back();
    const QImage page = PdfPageImage(path, last.page, Dpi);
    const int below = qRound((last.millimetres.bottom() + 8) * Dpi / 25.4);
    for (int x = 0; x < page.width(); x += 5) {
        EXPECT_EQ(page.pixel(x, std::min(below, page.height() - 40)), qRgb(255, 255, 255));
    }
}

// Random bytes and impossible values make a valid report and valid cards, never a crash; an
// empty database an empty report.
TEST_F(ReportPdf, HostileAndEmptyDatabasesGiveValidReports) {
    std::mt19937 random(20270102);
    QByteArray bytes(static_cast<qsizetype>(IndicatorBase::RowCount * IndicatorRecord::Size), 0);
    for (qsizetype i = 0; i < 600 * static_cast<qsizetype>(IndicatorRecord::Size); ++i) {
        bytes[i] = static_cast<char>(random());
    }
    dir.write(QStringLiteral("hostile.Fbd"), bytes);
    IndicatorBase base;
    ASSERT_TRUE(ReadDatabaseFile(dir.file(QStringLiteral("hostile.Fbd")), base).complete);
    // And some impossible values set by hand.
    IndicatorRecord& odd = base[601];
    odd.IdNumber = 0xFFFFFFFF;
    odd.MadeDate = {255, 13, 40};
    odd.InitDate = odd.DateSlots[0] = {99, 0, 0};
    odd.ElementCount = 255;
    odd.ElementThickness = 65535;
    odd.PipeWall = std::numeric_limits<double>::infinity();
    odd.DateSlots[1] = {255, 255, 255};
    base[602] = odd;
    base[602].PipeWall = std::numeric_limits<double>::quiet_NaN();
    base[602].InfoLength = 250;

    const DatabaseReport report = Report(base, true);
    const QString path = Write(QStringLiteral("hostile.pdf"), DatabaseReportPdf(report));
    EXPECT_GT(PdfPageCount(path), 2);
    EXPECT_TRUE(PdfText(path, 1).text.contains(QStringLiteral("Индикаторов в базе: ") +
                                               QString::number(report.summary.indicatorCount)));
    std::vector<IndicatorCard> cards;
    for (int row = 595; row <= 602; ++row) {
        cards.push_back(BuildIndicatorCard(base[row], {ReportDay, true}));
    }
    const QString cardsPath = Write(QStringLiteral("cards.pdf"), IndicatorCardsPdf(cards));
    EXPECT_GE(PdfPageCount(cardsPath), static_cast<int>(cards.size()));

    const IndicatorBase empty;
    const QString emptyPath = Write(QStringLiteral("empty.pdf"), DatabaseReportPdf(Report(empty)));
    EXPECT_EQ(PdfPageCount(emptyPath), 2);
    const QString text = PdfText(emptyPath).text;
    EXPECT_TRUE(text.contains(QStringLiteral("Индикаторов в базе: 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Записей нет.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Стр. 2 из 2")));
}

} // namespace
} // namespace analyzer
