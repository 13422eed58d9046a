#include "report/report_pages.h"

#include "analysis/graph_chart.h"
#include "analysis/lum_chart.h"
#include "report/report_histogram.h"
#include "report/report_layout.h"
#include "util/number_text.h"
#include "widgets/gradient.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <functional>

namespace analyzer {

namespace {

QColor ColorOf(ColorValue value) {
    return ToQColor(value);
}

// A chart drawn at a size in the chart's own pixels, scaled to fill the area: the page gets the
// chart's lines and texts, not a picture of them.
void PaintChartInto(PageWriter& w, const QRectF& area, QSize chartPixels,
                    const std::function<void(QPainter&)>& paint) {
    QPainter* p = w.Painter();
    if (p == nullptr) {
        return;
    }
    p->save();
    p->translate(area.topLeft());
    p->scale(area.width() / chartPixels.width(), area.height() / chartPixels.height());
    paint(*p);
    p->restore();
}

QString Trimmed(const QString& text) {
    return text.trimmed();
}

QString ShareText(int count, int total) {
    if (total == 0) {
        return QStringLiteral("—");
    }
    return FixedText(100.0 * count / total, 0, 1, Ties::AwayFromZero) + QStringLiteral(" %");
}

// The two distribution charts side by side, with the line that says what they count.
void PaintDistributions(PageWriter& w, const NetworkSummary& s,
                        std::vector<ChartPlacement>* charts) {
    const double gap = w.Mm(4);
    const double chartWidth = (w.Width() - gap) / 2;
    const double chartHeight = chartWidth * HistogramPixels.height() / HistogramPixels.width();
    int measured = 0;
    for (const HistogramBin& bin : s.speedBins) {
        measured += bin.count;
    }
    const QString counted =
        QStringLiteral("Скорость коррозии измерена у ") + QString::number(measured) +
        QStringLiteral(" индикаторов; без измеренной скорости (нет разрушенных элементов): ") +
        QString::number(s.withoutMeasuredSpeed) +
        QStringLiteral("; без даты инициализации (не рассчитываются): ") +
        QString::number(s.notAnalysed) + QStringLiteral(".");
    const QFont countedFont = ReportFont(8.5);
    const double block = chartHeight + w.Mm(1.5) + w.ParagraphHeight(counted, countedFont);
    w.Heading(QStringLiteral("Распределение индикаторов"), block / w.Mm(1));
    w.Need(block);
    const QRectF speedArea(0, w.y, chartWidth, chartHeight);
    const QRectF wearArea(chartWidth + gap, w.y, chartWidth, chartHeight);
    if (charts != nullptr && w.Painter() != nullptr) {
        charts->push_back({w.Pages(), w.PageMillimetres(speedArea)});
        charts->push_back({w.Pages(), w.PageMillimetres(wearArea)});
    }
    PaintChartInto(w, speedArea, HistogramPixels, [&](QPainter& p) {
        PaintHistogram(p, HistogramPixels, s.speedBins,
                       {QStringLiteral("Скорость коррозии"), QStringLiteral("Индикаторов"),
                        QStringLiteral("мм/год")});
    });
    PaintChartInto(w, wearArea, HistogramPixels, [&](QPainter& p) {
        PaintHistogram(p, HistogramPixels, s.wearBins,
                       {QStringLiteral("Степень коррозионного износа"),
                        QStringLiteral("Индикаторов"), QStringLiteral("%")});
    });
    w.y += chartHeight + w.Mm(1.5);
    w.Paragraph(counted, countedFont);
}

// The heading line of a group of the attention list.
QString AttentionGroupText(const NetworkSummary& s, const AttentionGroup& group) {
    QString title = AttentionReasonText(group.reason);
    if (group.reason == AttentionReason::FullWear) {
        // The group holds the wear beyond 100 % too, which the states count apart.
        const bool beyond = std::any_of(s.shades.begin(), s.shades.end(), [](const ShadeCount& c) {
            return c.shade == RowShade::Beyond && c.count > 0;
        });
        if (beyond) {
            title += QStringLiteral(" и износ более 100 %");
        }
    } else if (group.reason == AttentionReason::HighSpeed) {
        title += QStringLiteral(" (остальные индикаторы с измеренной скоростью)");
    }
    return title + QStringLiteral(": ") +
           (group.total == 0 ? QStringLiteral("нет") : QString::number(group.total));
}

// The attention list with at most shown[g] indicators of group g, a group's line over each.
std::vector<Row> AttentionRows(const DatabaseReport& report, const std::array<size_t, 3>& shown) {
    std::vector<Row> rows;
    for (size_t g = 0; g < report.summary.attention.size(); ++g) {
        const AttentionGroup& group = report.summary.attention[g];
        const size_t n = std::min(shown[g], group.rows.size());
        const int more = group.total - static_cast<int>(n);
        rows.push_back(Row::Across(RowKind::Group, AttentionGroupText(report.summary, group),
                                   more > 0 ? QStringLiteral("… и ещё ") + QString::number(more) +
                                                  QStringLiteral(" — см. таблицу")
                                            : QString()));
        for (size_t k = 0; k < n; ++k) {
            const ReportRow& r = report.rows[group.rows[k]];
            Row row({QString(), QString::number(k + 1), QString::number(r.idNumber),
                     Trimmed(r.cells[3]), Trimmed(r.wearText), r.wearDegreeText,
                     Trimmed(r.speedText), Trimmed(r.cells[5]), Trimmed(r.cells[6])});
            // The line's colour in the table marks the line here; the text stays on white.
            row.swatchColumn = 0;
            row.swatch = ColorOf(r.background);
            rows.push_back(row);
        }
    }
    return rows;
}

// "Требуют внимания в первую очередь": each kind in a group of its own. The list stays on the
// first page when it can: each round takes one line from the longest group until the whole
// list fits, down to MinimumShown per group; a list that does not fit even so starts the next
// page whole.
void PaintAttention(PageWriter& w, const DatabaseReport& report) {
    const NetworkSummary& s = report.summary;
    const QString heading = QStringLiteral("Требуют внимания в первую очередь");
    const bool none = std::all_of(s.attention.begin(), s.attention.end(),
                                  [](const AttentionGroup& g) { return g.total == 0; });
    if (none) {
        w.Heading(heading);
        w.Paragraph(QStringLiteral("Нет индикаторов с полным износом, ошибками в данных или "
                                   "измеренной скоростью коррозии."),
                    ReportFont(9));
        return;
    }
    const QString order = QStringLiteral("Сначала наибольшая скорость коррозии; ошибки в данных — "
                                         "в порядке таблицы.");
    const QFont orderFont = ReportFont(8);
    std::array<size_t, 3> full{};
    for (size_t g = 0; g < full.size(); ++g) {
        full[g] = s.attention[g].rows.size();
    }
    Table table(w,
                {{QString(), 0.04, Qt::AlignCenter},
                 {QStringLiteral("№"), 0.04, Qt::AlignRight},
                 {QStringLiteral("Идент. номер"), 0.08, Qt::AlignRight},
                 {QStringLiteral("Процесс"), 0.07, Qt::AlignCenter},
                 {QStringLiteral("Износ, мм"), 0.06, Qt::AlignRight},
                 {QStringLiteral("Степень износа"), 0.07, Qt::AlignRight},
                 {QStringLiteral("Скорость коррозии, мм/год"), 0.1, Qt::AlignRight},
                 {QStringLiteral("№ АИКП"), 0.07, Qt::AlignCenter},
                 {QStringLiteral("Дополнительная информация"), 0.2, Qt::AlignLeft, true}},
                0, w.Width(), 7.5);
    table.SetCellPadding(0.8); // a little tighter than the table's, to keep the list on page 1
    table.FitTo(AttentionRows(report, full));
    const double above = w.HeadingHeight() + w.ParagraphHeight(order, orderFont, 1);
    auto height = [&](const std::array<size_t, 3>& shown) {
        return above + table.Height(AttentionRows(report, shown));
    };
    constexpr size_t MinimumShown = 3;
    std::array<size_t, 3> shown = full;
    while (!w.Fits(height(shown))) {
        // The longest group gives a line; of equal ones the later, the less urgent.
        size_t longest = 0;
        for (size_t g = 1; g < shown.size(); ++g) {
            if (shown[g] >= shown[longest]) {
                longest = g;
            }
        }
        if (shown[longest] <= MinimumShown) {
            w.NewPage();
            shown = full;
            break;
        }
        --shown[longest];
    }
    w.Heading(heading, 0);
    w.Paragraph(order, orderFont, ReportTextColor, 1);
    table.Draw(AttentionRows(report, shown));
}

void PaintSummary(PageWriter& w, const DatabaseReport& report,
                  std::vector<ChartPlacement>* charts) {
    const NetworkSummary& s = report.summary;
    w.Paragraph(QStringLiteral("Отчёт о состоянии индикаторов коррозионных процессов"),
                ReportFont(16, true), ReportTitleColor, 3);
    const QFont info = ReportFont(10);
    w.Paragraph(QStringLiteral("Файл базы данных: ") + report.databaseFile, info, ReportTextColor,
                0.8);
    if (!report.databaseNote.isEmpty()) {
        w.Paragraph(report.databaseNote, info, ReportWarningColor, 0.8);
    }
    w.Paragraph(QStringLiteral("Дата отчёта: ") + ReportDateText(report.date), info,
                ReportTextColor, 0.8);
    w.Paragraph(QStringLiteral("Индикаторов в базе: ") + QString::number(s.indicatorCount), info,
                ReportTextColor, 0.8);
    w.Paragraph(report.virtualSpeed
                    ? QStringLiteral("Расчет виртуальной скорости коррозии: разрешен")
                    : QStringLiteral("Расчет виртуальной скорости коррозии: запрещен"),
                info);

    std::vector<Row> shadeRows;
    for (const ShadeCount& c : s.shades) {
        Row row(
            {QString(), c.label, QString::number(c.count), ShareText(c.count, s.indicatorCount)});
        row.swatchColumn = 0;
        row.swatch = ColorOf(c.color);
        shadeRows.push_back(row);
    }
    const std::vector<Column> shadeColumns{{QStringLiteral("Цвет"), 0.14, Qt::AlignCenter},
                                           {QStringLiteral("Состояние"), 0.44, Qt::AlignLeft},
                                           {QStringLiteral("Индикаторов"), 0.22, Qt::AlignRight},
                                           {QStringLiteral("Доля"), 0.2, Qt::AlignRight}};
    auto analyzerName = [](const AnalyzerCount& a) {
        return a.analyzerNumber != 0 ? QString::number(a.analyzerNumber)
                                     : QStringLiteral("не указан");
    };
    // A few analyzers stand beside the states; many get a table of their own below them.
    constexpr size_t BesideLimit = 6;
    if (s.analyzers.size() <= BesideLimit) {
        const double gap = w.Mm(6);
        const double leftWidth = w.Width() * 0.58;
        const double rightWidth = w.Width() - leftWidth - gap;
        const QFont headingFont = ReportFont(12, true);
        w.Heading(QStringLiteral("Состояние индикаторов"));
        const double headingTop = w.y - w.LineHeight(headingFont) - w.Mm(1.5);
        w.Text(QRectF(leftWidth + gap, headingTop, rightWidth, w.LineHeight(headingFont)),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("По анализаторам"), headingFont,
               ReportTitleColor);
        std::vector<Row> analyzerRows;
        for (const AnalyzerCount& a : s.analyzers) {
            analyzerRows.push_back(Row({analyzerName(a), QString::number(a.count)}));
        }
        Table left(w, shadeColumns, 0, leftWidth, 8.5);
        Table right(w,
                    {{QStringLiteral("№ АИКП"), 0.55, Qt::AlignCenter},
                     {QStringLiteral("Индикаторов"), 0.45, Qt::AlignRight}},
                    leftWidth + gap, rightWidth, 8.5);
        const double top = w.y;
        left.Draw(shadeRows);
        const double leftBottom = w.y;
        w.y = top;
        if (analyzerRows.empty()) {
            w.Text(QRectF(leftWidth + gap, top, rightWidth, w.LineHeight(ReportFont(9))),
                   Qt::AlignLeft, QStringLiteral("Записей нет."), ReportFont(9));
        } else {
            right.Draw(analyzerRows);
        }
        w.y = std::max(leftBottom, w.y);
    } else {
        w.Heading(QStringLiteral("Состояние индикаторов"));
        Table(w, shadeColumns, 0, w.Width() * 0.58, 8.5).Draw(shadeRows);
        w.Heading(QStringLiteral("Индикаторы по анализаторам"));
        constexpr size_t Groups = 4;
        std::vector<Column> columns;
        for (size_t g = 0; g < Groups; ++g) {
            columns.push_back({QStringLiteral("№ АИКП"), 0.5 / Groups, Qt::AlignCenter});
            columns.push_back({QStringLiteral("Индикаторов"), 0.5 / Groups, Qt::AlignRight});
        }
        std::vector<Row> rows;
        for (size_t i = 0; i < s.analyzers.size(); i += Groups) {
            Row row;
            for (size_t g = 0; g < Groups; ++g) {
                const bool filled = i + g < s.analyzers.size();
                row.cells.push_back(filled ? analyzerName(s.analyzers[i + g]) : QString());
                row.cells.push_back(filled ? QString::number(s.analyzers[i + g].count) : QString());
            }
            rows.push_back(row);
        }
        Table(w, columns, 0, w.Width(), 8.5).Draw(rows);
    }

    PaintDistributions(w, s, charts);
    PaintAttention(w, report);
}

void PaintTable(PageWriter& w, const DatabaseReport& report, const ReportProgress& progress) {
    w.NewPage();
    w.Heading(QStringLiteral("Таблица индикаторов"));
    if (report.rows.empty()) {
        w.Paragraph(QStringLiteral("Записей нет."), ReportFont(9));
        return;
    }
    std::vector<Row> rows;
    rows.reserve(report.rows.size());
    for (const ReportRow& r : report.rows) {
        Row row;
        for (const QString& cell : r.cells) {
            row.cells.push_back(Trimmed(cell));
        }
        row.cells.push_back(Trimmed(r.wearText));
        row.cells.push_back(Trimmed(r.wearDegreeText));
        row.cells.push_back(Trimmed(r.speedText));
        row.background = ColorOf(r.background);
        rows.push_back(std::move(row));
    }
    const int total = static_cast<int>(rows.size());
    Table table(w,
                {{ColumnTitle(0), 0.04, Qt::AlignRight},
                 {ColumnTitle(1), 0.06, Qt::AlignRight},
                 {ColumnTitle(2), 0.06, Qt::AlignCenter},
                 {ColumnTitle(3), 0.06, Qt::AlignCenter},
                 {ColumnTitle(4), 0.06, Qt::AlignRight},
                 {ColumnTitle(5), 0.05, Qt::AlignCenter},
                 {ColumnTitle(6), 0.2, Qt::AlignLeft, true},
                 {QStringLiteral("Износ, мм"), 0.05, Qt::AlignRight},
                 {QStringLiteral("Степень износа"), 0.06, Qt::AlignRight},
                 {QStringLiteral("Скорость коррозии, мм/год"), 0.1, Qt::AlignRight}},
                0, w.Width(), 7.5);
    table.FitTo(rows);
    table.Draw(rows, [&](size_t i) {
        if (progress && w.Painter() != nullptr && (i % 64 == 0 || i + 1 == rows.size())) {
            progress(static_cast<int>(i) + 1, total);
        }
    });
}

QString ReportFooter(const DatabaseReport& report) {
    // The file's name alone: its whole path stands at the top of the first page.
    return QStringLiteral("Отчёт по базе данных ") + QFileInfo(report.databaseFile).fileName() +
           QStringLiteral(" от ") + ReportDateText(report.date);
}

// The size of an indicator's graph in the chart's pixels: the graph window's proportions.
const QSize CardChartPixels(820, 360);

void PaintCard(PageWriter& w, const IndicatorCard& card, std::vector<ChartPlacement>* charts) {
    w.Paragraph(card.title, ReportFont(16, true), ReportTitleColor, 1.5);
    w.Paragraph(QStringLiteral("Дата: ") + card.date, ReportFont(10), ReportTextColor, 1);
    if (!card.virtualElementText.isEmpty()) {
        w.Paragraph(QStringLiteral("Расчет виртуальной скорости разрешен. ") +
                        card.virtualElementText,
                    ReportFont(10), ReportWarningColor, 1);
    }

    w.Heading(QStringLiteral("Данные индикатора и элементы индикации"));
    {
        std::vector<Row> fields;
        for (const CardField& f : card.fields) {
            fields.push_back(Row({f.label, f.value}));
        }
        std::vector<Row> elements;
        for (const ElementRow& e : card.elements) {
            elements.push_back(Row({Trimmed(e.number), Trimmed(e.date)}));
        }
        const double gap = w.Mm(6);
        const double leftWidth = w.Width() * 0.62;
        Table left(w,
                   {{QStringLiteral("Поле записи"), 0.55, Qt::AlignLeft},
                    {QStringLiteral("Значение"), 0.45, Qt::AlignLeft}},
                   0, leftWidth, 9);
        Table right(w,
                    {{QStringLiteral("№"), 0.25, Qt::AlignCenter},
                     {QStringLiteral("Дата фиксации"), 0.75, Qt::AlignCenter}},
                    leftWidth + gap, w.Width() - leftWidth - gap, 9);
        const double height =
            std::max(left.Height(fields), elements.empty() ? 0.0 : right.Height(elements));
        w.Need(height);
        const double top = w.y;
        left.Draw(fields);
        const double leftBottom = w.y;
        w.y = top;
        if (!elements.empty()) {
            right.Draw(elements);
        }
        w.y = std::max(leftBottom, w.y);
    }

    if (!card.figures.empty()) {
        w.Heading(QStringLiteral("Результаты расчета"));
        std::vector<Row> figures;
        for (const CardField& f : card.figures) {
            figures.push_back(Row({f.label, f.value}));
        }
        Table(w,
              {{QStringLiteral("Показатель"), 0.55, Qt::AlignLeft},
               {QStringLiteral("Значение"), 0.45, Qt::AlignLeft}},
              0, w.Width() * 0.62, 9)
            .Draw(figures);
    }
    if (!card.warnings.empty()) {
        w.Heading(QStringLiteral("Предупреждения расчета"), 6);
        for (const QString& warning : card.warnings) {
            w.Paragraph(warning, ReportFont(9), ReportWarningColor, 0.5);
        }
    }

    const double chartHeight = w.Width() * CardChartPixels.height() / CardChartPixels.width();
    const bool drawn = card.analysed && !card.graphs[0].noData;
    // The heading stays with the first chart, or with the line said instead.
    w.Heading(QStringLiteral("Графики"), drawn ? chartHeight / w.Mm(1) : 10);
    if (!card.analysed) {
        w.Paragraph(QStringLiteral("Графические данные отсутствуют: у записи нет даты "
                                   "инициализации."),
                    ReportFont(9));
        return;
    }
    // A graph without data would print as an empty chart with the axes' default titles.
    if (!drawn) {
        w.Paragraph(QStringLiteral("Графические данные отсутствуют: нет элементов индикации, "
                                   "разрушенных позже даты инициализации."),
                    ReportFont(9));
        return;
    }
    const size_t graphs = card.pipeGraph ? 3 : 2;
    const QString noPipe = QStringLiteral("График изменения состояния трубы не строится: толщина "
                                          "стенки трубы не задана.");
    const QFont noteFont = ReportFont(9);
    for (size_t k = 0; k < graphs; ++k) {
        // The last chart keeps the line that follows it on its page.
        const bool last = k + 1 == graphs;
        w.Need(chartHeight +
               (last && !card.pipeGraph ? w.Mm(4) + w.ParagraphHeight(noPipe, noteFont) : 0));
        const QRectF area(0, w.y, w.Width(), chartHeight);
        if (charts != nullptr && w.Painter() != nullptr) {
            charts->push_back({w.Pages(), w.PageMillimetres(area)});
        }
        PaintChartInto(w, area, CardChartPixels, [&](QPainter& p) {
            LumChart chart;
            SetGraphChartDesign(chart);
            ApplyChartSetup(chart, card.graphs[k].chart);
            chart.PaintOn(p, CardChartPixels);
        });
        w.y += chartHeight + w.Mm(4);
    }
    if (!card.pipeGraph) {
        w.Paragraph(noPipe, noteFont);
    }
}

// Runs a layout twice: to count the pages, then to draw them knowing the count.
template <typename Layout>
int PaintPages(QPagedPaintDevice& device, const QString& footer, Layout layout) {
    PageWriter measure(device, nullptr, 0, footer);
    layout(measure);
    const int pages = measure.Pages();
    QPainter painter(&device);
    if (!painter.isActive()) {
        return 0;
    }
    PageWriter draw(device, &painter, pages, footer);
    layout(draw);
    draw.Finish();
    return draw.Pages();
}

} // namespace

QPageLayout ReportPageLayout() {
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(ReportLeftMarginMm, ReportMarginMm, ReportMarginMm, ReportMarginMm),
        QPageLayout::Millimeter);
}

int PaintDatabaseReport(QPagedPaintDevice& device, const DatabaseReport& report,
                        const ReportProgress& progress, std::vector<ChartPlacement>* charts) {
    return PaintPages(device, ReportFooter(report), [&](PageWriter& w) {
        PaintSummary(w, report, charts);
        PaintTable(w, report, progress);
    });
}

int PaintIndicatorCards(QPagedPaintDevice& device, std::span<const IndicatorCard> cards,
                        std::vector<ChartPlacement>* charts) {
    const QString footer = cards.size() == 1
                               ? cards.front().title + QStringLiteral(" от ") + cards.front().date
                               : QStringLiteral("Карточки индикаторов");
    return PaintPages(device, footer, [&](PageWriter& w) {
        for (size_t i = 0; i < cards.size(); ++i) {
            if (i > 0) {
                w.NewPage();
            }
            PaintCard(w, cards[i], charts);
        }
    });
}

} // namespace analyzer
