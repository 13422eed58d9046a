// How the report reads on paper: what stands on which page, texts whole, charts' scales.
#include "report/report_content.h"
#include "report/report_histogram.h"
#include "report/report_output.h"
#include "report/report_pages.h"
#include "report_fixture.h"
#include "support/temp_program_dir.h"

#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer {
namespace {

using test::PdfPageCount;
using test::PdfText;
using test::PlateIndicator;
using test::ReportDay;

const QDate Init(2015, 3, 1);

// Every element of ten corroded, the last after `days`: the fewer days, the faster.
IndicatorRecord WornIndicator(uint32_t number, int days, uint32_t analyzer = 100123) {
    std::vector<int> dates;
    for (int k = 1; k <= 10; ++k) {
        dates.push_back(days * k / 10);
    }
    return PlateIndicator(number, Init, dates, analyzer);
}

IndicatorRecord ErrorIndicator(uint32_t number, uint32_t analyzer = 100123) {
    return PlateIndicator(number, Init, {200, -1, 600}, analyzer); // a gap
}

// One element corroded after `days`.
IndicatorRecord PartialIndicator(uint32_t number, int days, uint32_t analyzer = 100123) {
    return PlateIndicator(number, Init, {days}, analyzer);
}

IndicatorRecord FreshIndicator(uint32_t number, uint32_t analyzer = 100123) {
    return PlateIndicator(number, Init, {}, analyzer);
}

// A network of worn, erroneous, partly worn and fresh indicators, numbered from 50000 (numbers
// that stand out from the report's other figures), spread over `analyzers` analyzers.
IndicatorBase Network(int worn, int errors, int partial, int fresh, int analyzers = 1) {
    IndicatorBase base;
    int row = 0;
    auto add = [&](const std::function<IndicatorRecord(uint32_t, uint32_t)>& make) {
        const uint32_t analyzer = 100123 + static_cast<uint32_t>(row % analyzers) * 1111;
        base[row + 1] = make(50000 + static_cast<uint32_t>(row), analyzer);
        ++row;
    };
    for (int k = 0; k < worn; ++k) {
        add([k](uint32_t n, uint32_t a) { return WornIndicator(n, 400 + 7 * k, a); });
    }
    for (int k = 0; k < errors; ++k) {
        add([](uint32_t n, uint32_t a) { return ErrorIndicator(n, a); });
    }
    for (int k = 0; k < partial; ++k) {
        add([k](uint32_t n, uint32_t a) { return PartialIndicator(n, 60 + 3 * k, a); });
    }
    for (int k = 0; k < fresh; ++k) {
        add([](uint32_t n, uint32_t a) { return FreshIndicator(n, a); });
    }
    return base;
}

// The page's lines with something on them, the footer left out.
QStringList ContentLines(const QString& pageText) {
    QStringList lines;
    for (const QString& line : pageText.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.contains(QStringLiteral("Стр. "))) {
            lines << line;
        }
    }
    return lines;
}

bool HasWord(const QString& text, const QString& word) {
    return text.contains(QRegularExpression(
        QStringLiteral("(^|\\s)") + QRegularExpression::escape(word) + QStringLiteral("(\\s|$)")));
}

// The text of a page in the order it was written, every space and line break taken out: a
// text that wraps in its cell reads as one.
QString WrittenText(const QString& path, int page) {
    const test::ToolOutput out =
        test::RunPdfTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    return QString(out.text).remove(QRegularExpression(QStringLiteral("\\s")));
}

QString WithoutSpaces(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A word on a page and its box in points, from the top-left corner.
struct PageWord {
    QString text;
    QRectF box;
};

std::vector<PageWord> PageWords(const QString& path, int page) {
    const test::ToolOutput out =
        test::RunPdfTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PageWord> words;
    for (auto it = word.globalMatch(out.text); it.hasNext();) {
        const auto m = it.next();
        words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

class ReportLayout : public ::testing::Test {
protected:
    DatabaseReport Report(const IndicatorBase& base) const {
        return BuildDatabaseReport(base, settings, {ReportDay, false},
                                   QStringLiteral("/data/Analyzer.Fbd"));
    }
    QString Write(const QString& name, const DatabaseReport& report) {
        QString error;
        EXPECT_TRUE(WriteReportFile(dir.file(name), DatabaseReportPdf(report), &error))
            << error.toStdString();
        return dir.file(name);
    }
    QString Pages(const QString& path, int page) const { return PdfText(path, page, true).text; }

    test::TempProgramDir dir;
    ProgramSettings settings;
};

// 63 fully worn indicators no longer crowd out the others: each kind has its group on the first
// page, says how many more the table holds, and the page after the summary is the table's.
TEST_F(ReportLayout, EachKindOfAttentionHasItsGroupOnPageOne) {
    const DatabaseReport report = Report(Network(63, 2, 180, 55));
    const QString path = Write(QStringLiteral("attention.pdf"), report);
    const QString first = Pages(path, 1);
    ASSERT_TRUE(first.contains(QStringLiteral("Требуют внимания в первую очередь")));
    EXPECT_TRUE(first.contains(QStringLiteral("Полный износ: 63")));
    EXPECT_TRUE(first.contains(QStringLiteral("Ошибки в данных: 2")));
    EXPECT_TRUE(first.contains(QStringLiteral(
        "Наибольшая скорость коррозии (остальные индикаторы с измеренной скоростью): 180")));
    const auto& groups = report.summary.attention;
    for (const AttentionGroup& group : groups) {
        SCOPED_TRACE(static_cast<int>(group.reason));
        // The group's first indicators stand on page 1, most urgent first, and no later one.
        size_t shown = 0;
        while (shown < group.rows.size() &&
               HasWord(first, QString::number(report.rows[group.rows[shown]].idNumber))) {
            ++shown;
        }
        EXPECT_GE(shown, std::min<size_t>(3, group.rows.size()));
        for (size_t k = shown; k < group.rows.size(); ++k) {
            EXPECT_FALSE(HasWord(first, QString::number(report.rows[group.rows[k]].idNumber)));
        }
        const int more = group.total - static_cast<int>(shown);
        if (more > 0) {
            EXPECT_TRUE(first.contains(QStringLiteral("… и ещё %1 — см. таблицу").arg(more)))
                << more;
        }
    }
    EXPECT_EQ(groups[1].total, 2);
    EXPECT_TRUE(ContentLines(Pages(path, 2)).value(0).contains(QStringLiteral("Таблица")));
}

// No page holds a line or two left over from the one before: the summary of networks of
// several shapes, and a table whose last page would get a single line.
TEST_F(ReportLayout, NoPageCarriesOnlyALeftoverLine) {
    // The lines of the table on a page.
    auto tableLines = [this](const QString& path, int page) {
        static const QRegularExpression tableLine(QStringLiteral(R"(^\s*\d+\s+\d+\s+\d+/\d\d/)"));
        return static_cast<int>(ContentLines(Pages(path, page)).filter(tableLine).size());
    };
    IndicatorBase probe;
    test::FillNetwork(probe, 300);
    const QString probePath = Write(QStringLiteral("probe.pdf"), Report(probe));
    int tablePage = 1;
    while (!Pages(probePath, tablePage).contains(QStringLiteral("Таблица индикаторов"))) {
        ASSERT_LT(++tablePage, PdfPageCount(probePath));
    }
    const int firstPage = tableLines(probePath, tablePage); // under the table's heading
    const int fullPage = tableLines(probePath, tablePage + 1);
    ASSERT_GT(firstPage, 10);
    ASSERT_GE(fullPage, firstPage);
    // One line more than two pages hold.
    IndicatorBase lonely;
    test::FillNetwork(lonely, firstPage + fullPage + 1);

    const struct {
        const char* name;
        IndicatorBase base;
    } cases[] = {
        {"the lead's 300", Network(63, 2, 180, 55)},
        {"mixed",
         [] {
             IndicatorBase b;
             test::FillNetwork(b, 140);
             return b;
         }()},
        {"13 analyzers", Network(400, 20, 300, 100, 13)},
        {"40 analyzers", Network(100, 5, 80, 20, 40)},
        {"one line left", lonely},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("shape.pdf"), Report(c.base));
        const int pages = PdfPageCount(path);
        ASSERT_GT(pages, 1);
        int attentionPage = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = Pages(path, page);
            EXPECT_GE(ContentLines(text).size(), 6) << page;
            if (text.contains(QStringLiteral("Требуют внимания"))) {
                attentionPage = page;
            }
        }
        // The list is one block: its heading, its three groups.
        ASSERT_GT(attentionPage, 0);
        const QString list = Pages(path, attentionPage);
        EXPECT_TRUE(list.contains(QStringLiteral("Полный износ")));
        EXPECT_TRUE(list.contains(QStringLiteral("Ошибки в данных:")));
        EXPECT_TRUE(list.contains(QStringLiteral("Наибольшая скорость коррозии")));
        EXPECT_GE(tableLines(path, pages), 5);
    }
}

// Every cell of the main table shows its whole text, the longest each column can hold
// included: no text is cut short, and one that wraps stays inside its line.
TEST_F(ReportLayout, EveryCellOfTheTableReadsWhole) {
    QString tokens; // 103 bytes of words that can each be found on the page
    for (int k = 1;
         QString(tokens + QStringLiteral("Ж%1 ").arg(k, 2, 10, QLatin1Char('0'))).toUtf8().size() <=
         103;
         ++k) {
        tokens += QStringLiteral("Ж%1 ").arg(k, 2, 10, QLatin1Char('0'));
    }
    IndicatorBase base;
    // Full wear, a 24-bit analyzer number, a two-digit day, no pipe wall, the longest text.
    base[1] = WornIndicator(16777215, 900, 16777215);
    base[1].InitDate = base[1].DateSlots[0] = test::SlotOf(QDate(2013, 12, 28));
    base[1].SetInfoTextBytes(tokens.trimmed().toUtf8());
    base[2] = FreshIndicator(16777216);
    base[2].SetInfoTextBytes("Следующая");
    // Nothing corroded in 4709 days of a 250 µm element: "<0.019 (4709 дней)".
    base[3] = PlateIndicator(16777217, ReportDay.addDays(-4709), {}, 16777214, 1234.56);
    base[3].ElementThickness = 250;
    base[3].SetInfoTextBytes(QByteArray(103, 'W'));
    base[4] = PlateIndicator(16777218, QDate(2016, 10, 31), {400, 900}, 9999999, 12.75);
    base[4].IsMonolith = 1;
    base[4].FirstThickness = 120;
    base[4].ThicknessStep = 40;
    // A damaged wall thickness of 300 digits wraps anywhere and leaves the others their room.
    base[5] = PartialIndicator(16777219, 500);
    base[5].PipeWall = 1e300;
    const DatabaseReport report = Report(base);
    ASSERT_EQ(report.rows[2].speedText.trimmed(), QStringLiteral("<0.019 (4709 дней)"));
    ASSERT_GT(report.rows[4].cells[4].size(), 300);
    const QString path = Write(QStringLiteral("cells.pdf"), report);
    ASSERT_EQ(PdfPageCount(path), 2);

    const QString written = WrittenText(path, 2);
    EXPECT_FALSE(written.contains(QStringLiteral("…")));
    for (const ReportRow& row : report.rows) {
        SCOPED_TRACE(row.idNumber);
        std::vector<QString> cells(row.cells.begin(), row.cells.end());
        cells.insert(cells.end(), {row.wearText, row.wearDegreeText, row.speedText});
        for (const QString& cell : cells) {
            EXPECT_TRUE(written.contains(WithoutSpaces(cell))) << cell.toStdString();
        }
    }
    // The wrapped text lies wholly above the next line of the table.
    const std::vector<PageWord> words = PageWords(path, 2);
    double nextTop = 0;
    for (const PageWord& w : words) {
        if (w.text == QStringLiteral("Следующая")) {
            nextTop = w.box.top();
        }
    }
    ASSERT_GT(nextTop, 0);
    for (const QString& token : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto at = std::find_if(words.begin(), words.end(),
                                     [&](const PageWord& w) { return w.text.startsWith(token); });
        ASSERT_NE(at, words.end()) << token.toStdString();
        EXPECT_LT(at->box.bottom(), nextTop) << token.toStdString();
    }
}

// The first page's charts, drawn by pdftoppm: no bar reaches the band under the plot's top
// edge where its count is written, however tall the tallest bar.
TEST_F(ReportLayout, NoBarTouchesThePlotsTopEdge) {
    for (int tallest : {102, 1000, 4999}) {
        SCOPED_TRACE(tallest);
        IndicatorBase base;
        for (int k = 0; k < tallest; ++k) {
            base[k + 1] = PartialIndicator(50000 + static_cast<uint32_t>(k), 800); // < 0.05
        }
        std::vector<ChartPlacement> charts;
        const QString path = dir.file(QStringLiteral("bars.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageLayout(ReportPageLayout());
            writer.setResolution(300);
            PaintDatabaseReport(writer, Report(base), {}, &charts);
        }
        ASSERT_EQ(charts.size(), 2u);
        constexpr int Dpi = 150;
        const QImage page = test::PdfPageImage(path, charts.front().page, Dpi);
        ASSERT_FALSE(page.isNull());
        for (const ChartPlacement& chart : charts) {
            // The plot in the page's pixels: the chart's margins are 56 left, 28 top and 42
            // bottom of its 460 × 230 pixels, its frame 1.
            const QRectF& mm = chart.millimetres;
            const double perX = mm.width() / HistogramPixels.width() * Dpi / 25.4;
            const double perY = mm.height() / HistogramPixels.height() * Dpi / 25.4;
            const double left = mm.left() * Dpi / 25.4 + 56 * perX;
            const double top = mm.top() * Dpi / 25.4 + 28 * perY;
            const double right = mm.right() * Dpi / 25.4 - 2 * perX;
            const double bottom = top + 159 * perY;
            auto isBar = [](QRgb p) {
                return std::abs(qRed(p) - 0x46) < 30 && std::abs(qGreen(p) - 0x82) < 30 &&
                       std::abs(qBlue(p) - 0xB4) < 30;
            };
            int barPixels = 0, inTopBand = 0;
            for (int y = qRound(top) + 1; y < qRound(bottom) - 1; ++y) {
                for (int x = qRound(left) + 2; x < qRound(right) - 2; ++x) {
                    if (isBar(page.pixel(x, y))) {
                        ++barPixels;
                        inTopBand += y < top + 16 * perY ? 1 : 0;
                    }
                }
            }
            EXPECT_GT(barPixels, 100); // the tallest bar is drawn
            EXPECT_EQ(inTopBand, 0);
        }
        EXPECT_TRUE(HasWord(Pages(path, 1), QString::number(tallest)));
    }
}

// A card reads as one: a card without graph data is one page that says so; the graphs'
// heading stands with the first chart, the line about the pipe graph with the last.
TEST_F(ReportLayout, CardsKeepTheirPartsTogether) {
    const ReportOptions options{ReportDay, false};
    const QString path = dir.file(QStringLiteral("card.pdf"));
    auto write = [&](const IndicatorRecord& record, std::vector<ChartPlacement>* charts) {
        const std::vector<IndicatorCard> cards{BuildIndicatorCard(record, options)};
        QPdfWriter writer(path);
        writer.setPageLayout(ReportPageLayout());
        writer.setResolution(300);
        return PaintIndicatorCards(writer, cards, charts);
    };
    IndicatorRecord fresh = FreshIndicator(777);
    fresh.SetInfoTextBytes(QByteArray(103, 'W'));
    EXPECT_EQ(write(fresh, nullptr), 1);
    const QString text = PdfText(path).text;
    EXPECT_TRUE(text.contains(QStringLiteral("Графические данные отсутствуют: нет элементов")));
    EXPECT_FALSE(text.contains(QStringLiteral("Координата")));

    IndicatorRecord plate = PartialIndicator(778, 300);
    IndicatorRecord withWall = PlateIndicator(779, Init, {300, 700, 1200}, 16777215, 9.5);
    withWall.SetInfoTextBytes(QByteArray(103, 'W'));
    for (const IndicatorRecord& record : {plate, withWall}) {
        SCOPED_TRACE(record.IdNumber);
        std::vector<ChartPlacement> charts;
        const int pages = write(record, &charts);
        ASSERT_EQ(charts.size(), record.PipeWall != 0 ? 3u : 2u);
        for (int page = 1; page <= pages; ++page) {
            const QString onPage = Pages(path, page);
            if (onPage.contains(QStringLiteral("Графики"))) {
                EXPECT_EQ(page, charts.front().page);
            }
            if (onPage.contains(QStringLiteral("График изменения состояния трубы не строится"))) {
                EXPECT_EQ(page, charts.back().page);
            }
        }
    }
}

} // namespace
} // namespace analyzer
