#include "report/report_layout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace analyzer {

QFont ReportFont(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

PageWriter::PageWriter(QPagedPaintDevice& device, QPainter* painter, int pageCount, QString footer)
    : device_(device), painter_(painter), pageCount_(pageCount), footer_(std::move(footer)) {}

QPaintDevice& PageWriter::Device() const {
    return device_;
}

double PageWriter::Mm(double mm) const {
    return mm * device_.logicalDpiY() / 25.4;
}

double PageWriter::Width() const {
    return device_.width();
}

double PageWriter::Bottom() const {
    return device_.height() - FooterHeight();
}

void PageWriter::NewPage() {
    DrawFooter();
    if (painter_ != nullptr) {
        device_.newPage();
    }
    ++page_;
    y = 0;
}

QRectF PageWriter::PageMillimetres(const QRectF& rect) const {
    const double perMm = Mm(1);
    return QRectF(ReportLeftMarginMm + rect.x() / perMm, ReportMarginMm + rect.y() / perMm,
                  rect.width() / perMm, rect.height() / perMm);
}

double PageWriter::LineHeight(const QFont& font) const {
    return QFontMetricsF(font, &device_).height();
}

double PageWriter::TextHeight(const QString& text, const QFont& font, double width) const {
    const QFontMetricsF metrics(font, &device_);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), CellWrapFlags(text, metrics, width), text)
        .height();
}

void PageWriter::Text(const QRectF& rect, int flags, const QString& text, const QFont& font,
                      const QColor& color) const {
    if (painter_ == nullptr) {
        return;
    }
    painter_->setFont(font);
    painter_->setPen(color);
    painter_->drawText(rect, flags, text);
}

double PageWriter::ParagraphHeight(const QString& text, const QFont& font, double gapMm) const {
    return TextHeight(text, font, Width()) + Mm(gapMm);
}

void PageWriter::Paragraph(const QString& text, const QFont& font, const QColor& color,
                           double gapMm) {
    const double h = TextHeight(text, font, Width());
    Need(h);
    Text(QRectF(0, y, Width(), h),
         CellWrapFlags(text, QFontMetricsF(font, &device_), Width()) | Qt::AlignLeft | Qt::AlignTop,
         text, font, color);
    y += h + Mm(gapMm);
}

double PageWriter::HeadingHeight() const {
    return Mm(3) + LineHeight(ReportFont(12, true)) + Mm(1.5);
}

void PageWriter::Heading(const QString& text, double keepWithMm) {
    const QFont font = ReportFont(12, true);
    const double h = LineHeight(font);
    y += Mm(3);
    Need(h + Mm(keepWithMm));
    Text(QRectF(0, y, Width(), h), Qt::AlignLeft | Qt::AlignVCenter, text, font, ReportTitleColor);
    y += h + Mm(1.5);
}

double PageWriter::FooterHeight() const {
    return LineHeight(ReportFont(8)) + Mm(4);
}

void PageWriter::DrawFooter() const {
    if (painter_ == nullptr) {
        return;
    }
    const QFont font = ReportFont(8);
    const double h = LineHeight(font);
    const double top = device_.height() - h;
    painter_->setPen(QPen(ReportRuleColor, Mm(0.2)));
    painter_->drawLine(QPointF(0, top - Mm(1.5)), QPointF(Width(), top - Mm(1.5)));
    Text(QRectF(0, top, Width() * 0.75, h), Qt::AlignLeft | Qt::AlignVCenter, footer_, font);
    Text(QRectF(0, top, Width(), h), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("Стр. ") + QString::number(page_) + QStringLiteral(" из ") +
             QString::number(pageCount_),
         font);
}

int CellWrapFlags(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return Qt::TextWordWrap; // a text that fits stays one line
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width) {
            return Qt::TextWrapAnywhere;
        }
    }
    return Qt::TextWordWrap;
}

Row Row::Across(RowKind kind, const QString& text, const QString& aside) {
    Row row({text});
    row.kind = kind;
    row.aside = aside;
    return row;
}

Table::Table(PageWriter& w, std::vector<Column> columns, double x, double width, double fontPoints)
    : w_(w), columns_(std::move(columns)), x_(x), width_(width), font_(ReportFont(fontPoints)),
      headerFont_(ReportFont(fontPoints, true)), groupFont_(ReportFont(fontPoints + 0.5, true)),
      noteFont_(ReportFont(fontPoints)), cellMetrics_(font_, &w.Device()), pad_(w.Mm(1.0)) {
    noteFont_.setItalic(true);
    for (const Column& c : columns_) {
        widths_.push_back(width_ * c.share);
    }
}

void Table::SetCellPadding(double mm) {
    pad_ = w_.Mm(mm);
}

namespace {

// The width a title needs in two lines at most: of every split between its words, the one whose
// longer line is the shortest.
double TwoLineWidth(const QString& title, const QFontMetricsF& metrics) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = title.split(spaces, Qt::SkipEmptyParts);
    double best = metrics.horizontalAdvance(words.join(QLatin1Char(' ')));
    for (qsizetype k = 1; k < words.size(); ++k) {
        const double first = metrics.horizontalAdvance(words.mid(0, k).join(QLatin1Char(' ')));
        const double second = metrics.horizontalAdvance(words.mid(k).join(QLatin1Char(' ')));
        best = std::min(best, std::max(first, second));
    }
    return best;
}

} // namespace

void Table::FitTo(const std::vector<Row>& rows) {
    const QFontMetricsF& metrics = cellMetrics_;
    const QFontMetricsF headerMetrics(headerFont_, &w_.Device());
    // A hair more than the text's own width, so that its rounding on the page never wraps it.
    const double slack = 2 * pad_ + w_.Mm(0.3);
    std::vector<double> need(columns_.size(), 0.0);
    for (size_t c = 0; c < columns_.size(); ++c) {
        need[c] = TwoLineWidth(columns_[c].title, headerMetrics);
    }
    for (const Row& row : rows) {
        if (row.kind != RowKind::Cells) {
            continue;
        }
        for (size_t c = 0; c < columns_.size() && c < row.cells.size(); ++c) {
            if (static_cast<int>(c) != row.swatchColumn) {
                need[c] = std::max(need[c], metrics.horizontalAdvance(row.cells[c]));
            }
        }
    }
    const auto fill =
        std::find_if(columns_.begin(), columns_.end(), [](const Column& c) { return c.fill; }) -
        columns_.begin();
    const bool hasFill = static_cast<size_t>(fill) < columns_.size();
    double least = 0; // what the fill column keeps at the very least
    for (size_t c = 0; c < columns_.size(); ++c) {
        need[c] = std::max(need[c] + slack, width_ * columns_[c].share);
        if (hasFill && static_cast<ptrdiff_t>(c) == fill) {
            least = std::max(width_ * columns_[c].share, width_ * 0.2);
            need[c] = 0;
        }
    }
    const double budget = width_ - least;
    double total = std::accumulate(need.begin(), need.end(), 0.0);
    if (total > budget) {
        // The narrowest common width for the widest columns that makes everything fit.
        std::vector<double> sorted;
        for (size_t c = 0; c < need.size(); ++c) {
            if (!hasFill || static_cast<ptrdiff_t>(c) != fill) {
                sorted.push_back(need[c]);
            }
        }
        std::sort(sorted.begin(), sorted.end());
        double below = 0;
        double cap = 0;
        for (size_t k = 0; k < sorted.size(); ++k) {
            const double rest = static_cast<double>(sorted.size() - k);
            cap = (budget - below) / rest;
            if (cap <= sorted[k]) {
                break;
            }
            below += sorted[k];
        }
        for (double& n : need) {
            n = std::min(n, cap);
        }
        total = std::accumulate(need.begin(), need.end(), 0.0);
    }
    widths_ = need;
    if (hasFill) {
        widths_[static_cast<size_t>(fill)] = width_ - total;
    } else if (total > 0) {
        for (double& wd : widths_) {
            wd *= width_ / total;
        }
    }
}

double Table::CellLeft(size_t c) const {
    double left = x_;
    for (size_t k = 0; k < c; ++k) {
        left += widths_[k];
    }
    return left;
}

QString Table::AcrossText(const Row& row) {
    const QString text = row.cells.empty() ? QString() : row.cells.front();
    // The gap that keeps the right-hand text apart from the left one.
    return row.aside.isEmpty() ? text : text + QStringLiteral("      ") + row.aside;
}

QFont Table::RowFont(const Row& row) const {
    return row.kind == RowKind::Group ? groupFont_ : font_;
}

double Table::HeaderHeight() const {
    double h = w_.LineHeight(headerFont_);
    for (size_t c = 0; c < columns_.size(); ++c) {
        h = std::max(h, w_.TextHeight(columns_[c].title, headerFont_, CellWidth(c)));
    }
    return h + 2 * pad_;
}

double Table::RowHeight(const Row& row) const {
    const QFont font = RowFont(row);
    double h = w_.LineHeight(font);
    if (row.kind != RowKind::Cells) {
        const QString text = AcrossText(row);
        return std::max(h, w_.TextHeight(text, font, width_ - 2 * pad_)) + 2 * pad_;
    }
    for (size_t c = 0; c < columns_.size() && c < row.cells.size(); ++c) {
        if (static_cast<int>(c) == row.swatchColumn) {
            continue;
        }
        // Most cells fit on one line: only a text near its cell's width is laid out.
        if (cellMetrics_.horizontalAdvance(row.cells[c]) + 1 < CellWidth(c)) {
            continue;
        }
        h = std::max(h, w_.TextHeight(row.cells[c], font, CellWidth(c)));
    }
    return h + 2 * pad_;
}

double Table::Height(const std::vector<Row>& rows) const {
    double h = HeaderHeight();
    for (const Row& row : rows) {
        h += RowHeight(row);
    }
    return h;
}

void Table::Draw(const std::vector<Row>& rows, const std::function<void(size_t)>& drawn) {
    const double header = HeaderHeight();
    std::vector<double> heights;
    heights.reserve(rows.size());
    for (const Row& row : rows) {
        heights.push_back(RowHeight(row));
    }
    auto keep = [&](size_t i) {
        double h = heights[i];
        if (rows[i].kind == RowKind::Group && i + 1 < rows.size()) {
            h += heights[i + 1];
        }
        return h;
    };
    w_.Need(header + (rows.empty() ? 0 : keep(0)));
    // Where the pages would turn, so that the last page is not left with a line or two: it
    // then starts earlier and takes TailRows lines.
    size_t lastStart = 0, pageBefore = 0;
    {
        double y = w_.y + header;
        for (size_t i = 0; i < rows.size(); ++i) {
            const double h = keep(i);
            if (y + h > w_.Bottom() + 0.5) {
                pageBefore = lastStart;
                lastStart = i;
                y = header;
            }
            y += heights[i];
        }
    }
    constexpr size_t TailRows = 5;
    const size_t tail = rows.size() - lastStart;
    const size_t earlyTurn = lastStart > 0 && tail < TailRows &&
                                     lastStart - pageBefore > 2 * TailRows &&
                                     rows[rows.size() - TailRows - 1].kind != RowKind::Group
                                 ? rows.size() - TailRows
                                 : rows.size();
    DrawHeader(header);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!w_.Fits(keep(i)) || i == earlyTurn) {
            w_.NewPage();
            DrawHeader(header);
        }
        DrawRow(rows[i], heights[i]);
        if (drawn) {
            drawn(i);
        }
    }
}

void Table::DrawHeader(double h) {
    if (QPainter* p = w_.Painter()) {
        p->fillRect(QRectF(x_, w_.y, width_, h), ReportHeaderColor);
        for (size_t c = 0; c < columns_.size(); ++c) {
            const QRectF cell(CellLeft(c) + pad_, w_.y + pad_, CellWidth(c), h - 2 * pad_);
            w_.Text(cell,
                    CellWrapFlags(columns_[c].title, QFontMetricsF(headerFont_, &w_.Device()),
                                  cell.width()) |
                        Qt::AlignHCenter | Qt::AlignVCenter,
                    columns_[c].title, headerFont_);
        }
        Grid(h, true, false);
    }
    w_.y += h;
}

void Table::DrawRow(const Row& row, double h) {
    QPainter* p = w_.Painter();
    if (p == nullptr) {
        w_.y += h;
        return;
    }
    const QFont font = RowFont(row);
    if (row.kind != RowKind::Cells) {
        p->fillRect(QRectF(x_, w_.y, width_, h), ReportGroupColor);
        const QRectF cell(x_ + pad_, w_.y + pad_, width_ - 2 * pad_, h - 2 * pad_);
        const QString text = row.cells.empty() ? QString() : row.cells.front();
        const QFontMetricsF metrics(font, &w_.Device());
        if (!row.aside.isEmpty() && metrics.horizontalAdvance(AcrossText(row)) <= cell.width()) {
            w_.Text(cell, Qt::AlignLeft | Qt::AlignVCenter, text, font);
            w_.Text(cell, Qt::AlignRight | Qt::AlignVCenter, row.aside, noteFont_);
        } else {
            // Too long for one line: the two texts one after the other, wrapped.
            const QString all = AcrossText(row);
            w_.Text(cell,
                    CellWrapFlags(all, metrics, cell.width()) | Qt::AlignLeft | Qt::AlignVCenter,
                    all, font);
        }
        Grid(h, false, true);
        w_.y += h;
        return;
    }
    p->fillRect(QRectF(x_, w_.y, width_, h), row.background);
    for (size_t c = 0; c < columns_.size() && c < row.cells.size(); ++c) {
        const QRectF cell(CellLeft(c) + pad_, w_.y + pad_, CellWidth(c), h - 2 * pad_);
        if (static_cast<int>(c) == row.swatchColumn) {
            // One line high, so that a line grown by a long text keeps a plain colour mark.
            const double line = std::min(cell.height(), w_.LineHeight(font));
            const QRectF swatch(cell.left(), cell.center().y() - line / 2, cell.width(), line);
            p->fillRect(swatch, row.swatch);
            p->setPen(QPen(ReportRuleColor, w_.Mm(0.15)));
            p->setBrush(Qt::NoBrush);
            p->drawRect(swatch);
            continue;
        }
        w_.Text(cell,
                CellWrapFlags(row.cells[c], cellMetrics_, cell.width()) | columns_[c].align |
                    Qt::AlignVCenter,
                row.cells[c], font);
    }
    Grid(h, false, false);
    w_.y += h;
}

void Table::Grid(double h, bool header, bool across) {
    QPainter* p = w_.Painter();
    p->setPen(QPen(ReportRuleColor, w_.Mm(header ? 0.25 : 0.15)));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(x_, w_.y, width_, h));
    if (across) {
        return;
    }
    for (size_t c = 1; c < columns_.size(); ++c) {
        const double x = CellLeft(c);
        p->drawLine(QPointF(x, w_.y), QPointF(x, w_.y + h));
    }
}

} // namespace analyzer
