#include "report/report_pages.h"

#include "analysis/graph_chart.h"
#include "analysis/lum_chart.h"
#include "util/number_text.h"
#include "widgets/gradient.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace analyzer {

namespace {

constexpr double MarginMm = 15.0;
constexpr double LeftMarginMm = 20.0; // room for a binding
// A table cell shows at most this many lines of a text that wraps.
constexpr int MaxCellLines = 3;

QFont ReportFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QColor TextColor(0x10, 0x10, 0x10);
const QColor RuleColor(0x90, 0x90, 0x90);
const QColor HeaderColor(0xDD, 0xE4, 0xEE);
const QColor WarningColor(0x9A, 0x10, 0x10);

// Lays blocks out from the top of a page down and turns the page when the next block does not
// fit. Run once without a painter to count the pages, then with one to draw them.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, QPainter* painter, int pageCount, QString footer)
        : device_(device), painter_(painter), pageCount_(pageCount), footer_(std::move(footer)) {}

    QPainter* Painter() const { return painter_; }
    QPaintDevice& Device() const { return device_; }
    double Mm(double mm) const { return mm * device_.logicalDpiY() / 25.4; }
    double Width() const { return device_.width(); }
    double Bottom() const { return device_.height() - FooterHeight(); }
    bool Fits(double height) const { return y + height <= Bottom() + 0.5; }
    // Turns the page unless the block fits; a block taller than a page starts a page of its own.
    void Need(double height) {
        if (!Fits(height) && y > 0) {
            NewPage();
        }
    }
    void NewPage() {
        DrawFooter();
        if (painter_ != nullptr) {
            device_.newPage();
        }
        ++page_;
        y = 0;
    }
    void Finish() { DrawFooter(); }
    int Pages() const { return page_; }
    // A rectangle of the page in millimetres from its corner, margins included.
    QRectF PageMillimetres(const QRectF& rect) const {
        const double perMm = Mm(1);
        return QRectF(LeftMarginMm + rect.x() / perMm, MarginMm + rect.y() / perMm,
                      rect.width() / perMm, rect.height() / perMm);
    }

    double LineHeight(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }
    double TextHeight(const QString& text, const QFont& font, double width) const {
        return QFontMetricsF(font, &device_)
            .boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text)
            .height();
    }
    void Text(const QRectF& rect, int flags, const QString& text, const QFont& font,
              const QColor& color = TextColor) const {
        if (painter_ == nullptr) {
            return;
        }
        painter_->setFont(font);
        painter_->setPen(color);
        painter_->drawText(rect, flags, text);
    }
    // A wrapped paragraph across the page, then a small gap.
    void Paragraph(const QString& text, const QFont& font, const QColor& color = TextColor,
                   double gapMm = 1.5) {
        const double h = TextHeight(text, font, Width());
        Need(h);
        Text(QRectF(0, y, Width(), h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, font,
             color);
        y += h + Mm(gapMm);
    }
    // A section heading, kept on a page with the first lines that follow it.
    void Heading(const QString& text, double keepWithMm = 20) {
        const QFont font = ReportFont(12, true);
        const double h = LineHeight(font);
        y += Mm(3);
        Need(h + Mm(keepWithMm));
        Text(QRectF(0, y, Width(), h), Qt::AlignLeft | Qt::AlignVCenter, text, font,
             QColor(0x1A, 0x3C, 0x6E));
        y += h + Mm(1.5);
    }

    double y = 0;

private:
    double FooterHeight() const { return LineHeight(ReportFont(8)) + Mm(4); }
    void DrawFooter() const {
        if (painter_ == nullptr) {
            return;
        }
        const QFont font = ReportFont(8);
        const double h = LineHeight(font);
        const double top = device_.height() - h;
        painter_->setPen(QPen(RuleColor, Mm(0.2)));
        painter_->drawLine(QPointF(0, top - Mm(1.5)), QPointF(Width(), top - Mm(1.5)));
        Text(QRectF(0, top, Width() * 0.75, h), Qt::AlignLeft | Qt::AlignVCenter, footer_, font);
        Text(QRectF(0, top, Width(), h), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Стр. ") + QString::number(page_) + QStringLiteral(" из ") +
                 QString::number(pageCount_),
             font);
    }

    QPagedPaintDevice& device_;
    QPainter* painter_;
    int pageCount_;
    QString footer_;
    int page_ = 1;
};

struct Column {
    QString title;
    double share = 0.1; // of the table's width
    Qt::Alignment align = Qt::AlignLeft;
    bool wraps = false; // long texts wrap onto up to MaxCellLines lines
};

struct Row {
    Row() = default;
    Row(std::vector<QString> texts, QColor rowBackground = Qt::white)
        : cells(std::move(texts)), background(rowBackground) {}

    std::vector<QString> cells;
    QColor background = Qt::white;
    int swatchColumn = -1; // a cell that shows only a colour
    QColor swatch;
};

class Table {
public:
    Table(PageWriter& w, std::vector<Column> columns, double x, double width, double fontPoints = 8)
        : w_(w), columns_(std::move(columns)), x_(x), width_(width), font_(ReportFont(fontPoints)),
          headerFont_(ReportFont(fontPoints, true)), pad_(w.Mm(1.0)) {}

    double HeaderHeight() const {
        double h = w_.LineHeight(headerFont_);
        for (size_t c = 0; c < columns_.size(); ++c) {
            h = std::max(h, w_.TextHeight(columns_[c].title, headerFont_, CellWidth(c)));
        }
        return h + 2 * pad_;
    }

    double RowHeight(const Row& row) const {
        const double line = w_.LineHeight(font_);
        double h = line;
        for (size_t c = 0; c < columns_.size() && c < row.cells.size(); ++c) {
            if (columns_[c].wraps) {
                h = std::max(h, std::min(line * MaxCellLines,
                                         w_.TextHeight(row.cells[c], font_, CellWidth(c))));
            }
        }
        return h + 2 * pad_;
    }

    double Height(const std::vector<Row>& rows) const {
        double h = HeaderHeight();
        for (const Row& row : rows) {
            h += RowHeight(row);
        }
        return h;
    }

    // Draws the rows from the writer's position, the header on top of every page it reaches.
    void Draw(const std::vector<Row>& rows, const std::function<void(size_t)>& drawn = {}) {
        const double header = HeaderHeight();
        w_.Need(header + (rows.empty() ? 0 : RowHeight(rows.front())));
        DrawHeader(header);
        for (size_t i = 0; i < rows.size(); ++i) {
            const double h = RowHeight(rows[i]);
            if (!w_.Fits(h)) {
                w_.NewPage();
                DrawHeader(header);
            }
            DrawRow(rows[i], h);
            if (drawn) {
                drawn(i);
            }
        }
    }

private:
    double CellWidth(size_t c) const { return width_ * columns_[c].share - 2 * pad_; }
    double CellLeft(size_t c) const {
        double left = x_;
        for (size_t k = 0; k < c; ++k) {
            left += width_ * columns_[k].share;
        }
        return left;
    }

    void DrawHeader(double h) {
        if (QPainter* p = w_.Painter()) {
            p->fillRect(QRectF(x_, w_.y, width_, h), HeaderColor);
            for (size_t c = 0; c < columns_.size(); ++c) {
                w_.Text(QRectF(CellLeft(c) + pad_, w_.y + pad_, CellWidth(c), h - 2 * pad_),
                        Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter, columns_[c].title,
                        headerFont_);
            }
            Grid(h, true);
        }
        w_.y += h;
    }

    void DrawRow(const Row& row, double h) {
        if (QPainter* p = w_.Painter()) {
            p->fillRect(QRectF(x_, w_.y, width_, h), row.background);
            const QFontMetricsF metrics(font_, &w_.Device());
            for (size_t c = 0; c < columns_.size() && c < row.cells.size(); ++c) {
                const QRectF cell(CellLeft(c) + pad_, w_.y + pad_, CellWidth(c), h - 2 * pad_);
                if (static_cast<int>(c) == row.swatchColumn) {
                    p->fillRect(cell, row.swatch);
                    p->setPen(QPen(RuleColor, w_.Mm(0.15)));
                    p->setBrush(Qt::NoBrush);
                    p->drawRect(cell);
                    continue;
                }
                const Column& column = columns_[c];
                if (column.wraps) {
                    p->save();
                    p->setClipRect(cell);
                    w_.Text(cell, Qt::TextWordWrap | column.align | Qt::AlignVCenter, row.cells[c],
                            font_);
                    p->restore();
                } else {
                    w_.Text(cell, column.align | Qt::AlignVCenter,
                            metrics.elidedText(row.cells[c], Qt::ElideRight, cell.width()), font_);
                }
            }
            Grid(h, false);
        }
        w_.y += h;
    }

    void Grid(double h, bool header) {
        QPainter* p = w_.Painter();
        p->setPen(QPen(RuleColor, w_.Mm(header ? 0.25 : 0.15)));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(x_, w_.y, width_, h));
        for (size_t c = 1; c < columns_.size(); ++c) {
            const double x = CellLeft(c);
            p->drawLine(QPointF(x, w_.y), QPointF(x, w_.y + h));
        }
    }

    PageWriter& w_;
    std::vector<Column> columns_;
    double x_, width_;
    QFont font_, headerFont_;
    double pad_;
};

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

// A distribution as bars over the chart's own drawing, on a light ground for paper, with each
// bar's count above it.
void PaintHistogram(QPainter& p, QSize size, const std::vector<HistogramBin>& bins,
                    const QString& title, const QString& leftTitle, const QString& bottomTitle) {
    LumChart chart;
    QFont axisFont(QStringLiteral("Liberation Sans"));
    axisFont.setPixelSize(12);
    for (TLumAxis* axis : {&chart.LeftAxis, &chart.BotAxis}) {
        axis->Font = axisFont;
        axis->FontColor = Qt::black;
        axis->Brush = Qt::NoBrush;
        axis->Pen = QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::SolidLine);
        axis->DPen = QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine);
        axis->Gradient.Set(std::array<ColorValue, 1>{clWhite});
    }
    chart.LeftAxis.Title = leftTitle;
    chart.BotAxis.Title = bottomTitle;
    chart.BotAxis.ModeCoordinate = TModeAxis::maLabel;
    chart.BotAxis.MidText = true;
    QFont titleFont = axisFont;
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    chart.MTitle.Title = title;
    chart.MTitle.Font = titleFont;
    chart.MTitle.FontColor = QColor(0x1A, 0x3C, 0x6E);
    chart.MTitle.Gradient.Set(std::array<ColorValue, 1>{ColorValueFromRgb(0xEE, 0xF2, 0xF7)});
    chart.Gradient.Set(std::array<ColorValue, 2>{clWhite, ColorValueFromRgb(0xF2, 0xF2, 0xF2)});
    chart.BorderColor = QColor(0x90, 0x90, 0x90);
    chart.BorderWidth = 1;
    chart.MargLeft = 56;
    chart.MargTop = 28;
    chart.MargBot = 42;
    chart.ResolutionY = 1.0;
    chart.FirstSeries = false;
    for (int n = 2; n <= 6; ++n) {
        chart.Series(n).Enabled = false;
    }
    TSeries& bars = chart.Series1();
    bars.Enabled = true;
    bars.BarInBar = true;
    bars.Brush = QBrush(QColor(0x46, 0x82, 0xB4));
    bars.Pen = QPen(QColor(0x1A, 0x3C, 0x6E), 1);
    const int count = static_cast<int>(bins.size());
    for (int i = 0; i <= count; ++i) {
        bars.XValues()[i] = i + 1; // never 0: a zero label is left out
        bars.YValues()[i] = i < count ? bins[static_cast<size_t>(i)].count : 0;
        bars.SetPointLabel(i, i < count ? bins[static_cast<size_t>(i)].label : QString());
    }
    bars.LastIndex = static_cast<uint16_t>(count);
    chart.PaintOn(p, size);

    // The counts above the bars, in the chart's own coordinates.
    const ChartScale& scale = chart.Scale();
    p.save();
    p.translate(chart.MargLeft, chart.MargTop);
    p.setClipRect(0, 0, chart.Layout().plotWidth, chart.Layout().plotHeight);
    QFont countFont = axisFont;
    countFont.setPixelSize(11);
    p.setFont(countFont);
    p.setPen(Qt::black);
    for (int i = 0; i < count; ++i) {
        const int value = bins[static_cast<size_t>(i)].count;
        if (value == 0) {
            continue;
        }
        const double left = scale.PointX(i);
        const double right = scale.PointX(i + 1);
        const double top = scale.ValueY(value);
        p.drawText(QRectF(left, top - 16, right - left, 15), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(value));
    }
    p.restore();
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

void PaintSummary(PageWriter& w, const DatabaseReport& report) {
    const NetworkSummary& s = report.summary;
    w.Paragraph(QStringLiteral("Отчёт о состоянии индикаторов коррозионных процессов"),
                ReportFont(16, true), QColor(0x1A, 0x3C, 0x6E), 3);
    const QFont info = ReportFont(10);
    w.Paragraph(QStringLiteral("Файл базы данных: ") + report.databaseFile, info, TextColor, 0.8);
    if (!report.databaseNote.isEmpty()) {
        w.Paragraph(report.databaseNote, info, WarningColor, 0.8);
    }
    w.Paragraph(QStringLiteral("Дата отчёта: ") + ReportDateText(report.date), info, TextColor,
                0.8);
    w.Paragraph(QStringLiteral("Индикаторов в базе: ") + QString::number(s.indicatorCount), info,
                TextColor, 0.8);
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
               QColor(0x1A, 0x3C, 0x6E));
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
        constexpr size_t Groups = 3;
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

    w.Heading(QStringLiteral("Распределение индикаторов"), 62);
    {
        const double gap = w.Mm(4);
        const double chartWidth = (w.Width() - gap) / 2;
        const QSize pixels(460, 250);
        const double chartHeight = chartWidth * pixels.height() / pixels.width();
        w.Need(chartHeight);
        PaintChartInto(w, QRectF(0, w.y, chartWidth, chartHeight), pixels, [&](QPainter& p) {
            PaintHistogram(p, pixels, s.speedBins, QStringLiteral("Скорость коррозии"),
                           QStringLiteral("Индикаторов"), QStringLiteral("мм/год"));
        });
        PaintChartInto(w, QRectF(chartWidth + gap, w.y, chartWidth, chartHeight), pixels,
                       [&](QPainter& p) {
                           PaintHistogram(p, pixels, s.wearBins,
                                          QStringLiteral("Степень коррозионного износа"),
                                          QStringLiteral("Индикаторов"), QStringLiteral("%"));
                       });
        w.y += chartHeight + w.Mm(1.5);
        int measured = 0;
        for (const HistogramBin& bin : s.speedBins) {
            measured += bin.count;
        }
        w.Paragraph(QStringLiteral("Скорость коррозии измерена у ") + QString::number(measured) +
                        QStringLiteral(" индикаторов; без измеренной скорости (нет разрушенных "
                                       "элементов): ") +
                        QString::number(s.withoutMeasuredSpeed) +
                        QStringLiteral("; без даты инициализации (не рассчитываются): ") +
                        QString::number(s.notAnalysed) + QStringLiteral("."),
                    ReportFont(8.5));
    }

    w.Heading(QStringLiteral("Требуют внимания в первую очередь"));
    if (s.attention.empty()) {
        w.Paragraph(QStringLiteral("Нет индикаторов с полным износом, ошибками в данных или "
                                   "измеренной скоростью коррозии."),
                    ReportFont(9));
    } else {
        std::vector<Row> rows;
        int n = 0;
        for (const AttentionEntry& e : s.attention) {
            const ReportRow& r = report.rows[e.row];
            Row row({QString(), QString::number(++n), QString::number(r.idNumber),
                     AttentionReasonText(e.reason), Trimmed(r.cells[3]), r.wearDegreeText,
                     Trimmed(r.speedText), Trimmed(r.cells[5]), Trimmed(r.cells[6])});
            // The line's colour in the table marks the line here; the text stays on white.
            row.swatchColumn = 0;
            row.swatch = ColorOf(r.background);
            rows.push_back(row);
        }
        Table(w,
              {{QString(), 0.04, Qt::AlignCenter},
               {QStringLiteral("№"), 0.04, Qt::AlignRight},
               {QStringLiteral("Идент. номер"), 0.1, Qt::AlignRight},
               {QStringLiteral("Причина"), 0.18, Qt::AlignLeft},
               {QStringLiteral("Процесс"), 0.09, Qt::AlignCenter},
               {QStringLiteral("Степень износа"), 0.09, Qt::AlignRight},
               {QStringLiteral("Скорость коррозии, мм/год"), 0.15, Qt::AlignRight, true},
               {QStringLiteral("№ АИКП"), 0.09, Qt::AlignCenter},
               {QStringLiteral("Дополнительная информация"), 0.22, Qt::AlignLeft, true}},
              0, w.Width(), 7.5)
            .Draw(rows);
        w.y += w.Mm(1);
        w.Paragraph(QStringLiteral("Порядок: полный износ (сначала наибольшая скорость), ошибки в "
                                   "данных, затем наибольшие скорости коррозии; не более ") +
                        QString::number(AttentionListLength) + QStringLiteral(" индикаторов."),
                    ReportFont(8));
    }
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
    Table(w,
          {{ColumnTitle(0), 0.05, Qt::AlignRight},
           {ColumnTitle(1), 0.08, Qt::AlignRight},
           {ColumnTitle(2), 0.09, Qt::AlignCenter},
           {ColumnTitle(3), 0.075, Qt::AlignCenter},
           {ColumnTitle(4), 0.115, Qt::AlignRight},
           {ColumnTitle(5), 0.075, Qt::AlignCenter},
           {ColumnTitle(6), 0.2, Qt::AlignLeft, true},
           {QStringLiteral("Износ, мм"), 0.07, Qt::AlignRight},
           {QStringLiteral("Степень износа"), 0.075, Qt::AlignRight},
           {QStringLiteral("Скорость коррозии, мм/год"), 0.17, Qt::AlignRight, true}},
          0, w.Width(), 7.5)
        .Draw(rows, [&](size_t i) {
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
    w.Paragraph(card.title, ReportFont(16, true), QColor(0x1A, 0x3C, 0x6E), 1.5);
    w.Paragraph(QStringLiteral("Дата: ") + card.date, ReportFont(10), TextColor, 1);
    if (!card.virtualElementText.isEmpty()) {
        w.Paragraph(QStringLiteral("Расчет виртуальной скорости разрешен. ") +
                        card.virtualElementText,
                    ReportFont(10), WarningColor, 1);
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
                   {{QStringLiteral("Поле записи"), 0.55, Qt::AlignLeft, true},
                    {QStringLiteral("Значение"), 0.45, Qt::AlignLeft, true}},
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
            w.Paragraph(warning, ReportFont(9), WarningColor, 0.5);
        }
    }

    w.Heading(QStringLiteral("Графики"), 60);
    if (!card.analysed) {
        w.Paragraph(QStringLiteral("Графические данные отсутствуют: у записи нет даты "
                                   "инициализации."),
                    ReportFont(9));
        return;
    }
    const double chartHeight = w.Width() * CardChartPixels.height() / CardChartPixels.width();
    const size_t graphs = card.pipeGraph ? 3 : 2;
    for (size_t k = 0; k < graphs; ++k) {
        w.Need(chartHeight);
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
        w.Paragraph(QStringLiteral("График изменения состояния трубы не строится: толщина стенки "
                                   "трубы не задана."),
                    ReportFont(9));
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
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(LeftMarginMm, MarginMm, MarginMm, MarginMm),
                       QPageLayout::Millimeter);
}

int PaintDatabaseReport(QPagedPaintDevice& device, const DatabaseReport& report,
                        const ReportProgress& progress) {
    return PaintPages(device, ReportFooter(report), [&](PageWriter& w) {
        PaintSummary(w, report);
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
