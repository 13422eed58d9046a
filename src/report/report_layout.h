#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace analyzer {

// The report's margins, in millimetres.
constexpr double ReportMarginMm = 15.0;
constexpr double ReportLeftMarginMm = 20.0; // room for a binding

QFont ReportFont(double points, bool bold = false);

inline const QColor ReportTextColor(0x10, 0x10, 0x10);
inline const QColor ReportRuleColor(0x90, 0x90, 0x90);
inline const QColor ReportHeaderColor(0xDD, 0xE4, 0xEE);
inline const QColor ReportGroupColor(0xEE, 0xF2, 0xF7);
inline const QColor ReportTitleColor(0x1A, 0x3C, 0x6E);
inline const QColor ReportWarningColor(0x9A, 0x10, 0x10);

// Lays blocks out from the top of a page down and turns the page when the next block does not
// fit. Run once without a painter to count the pages, then with one to draw them.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, QPainter* painter, int pageCount, QString footer);

    QPainter* Painter() const { return painter_; }
    QPaintDevice& Device() const;
    double Mm(double mm) const;
    double Width() const;
    double Bottom() const;
    bool Fits(double height) const { return y + height <= Bottom() + 0.5; }
    // Turns the page unless the block fits; a block taller than a page starts a page of its own.
    void Need(double height) {
        if (!Fits(height) && y > 0) {
            NewPage();
        }
    }
    void NewPage();
    void Finish() { DrawFooter(); }
    int Pages() const { return page_; }
    // A rectangle of the page in millimetres from its corner, margins included.
    QRectF PageMillimetres(const QRectF& rect) const;

    double LineHeight(const QFont& font) const;
    double TextHeight(const QString& text, const QFont& font, double width) const;
    void Text(const QRectF& rect, int flags, const QString& text, const QFont& font,
              const QColor& color = ReportTextColor) const;

    // A wrapped paragraph across the page, then a small gap.
    double ParagraphHeight(const QString& text, const QFont& font, double gapMm = 1.5) const;
    void Paragraph(const QString& text, const QFont& font, const QColor& color = ReportTextColor,
                   double gapMm = 1.5);
    // A section heading, kept on a page with the first keepWithMm of what follows it.
    double HeadingHeight() const;
    void Heading(const QString& text, double keepWithMm = 20);

    double y = 0;

private:
    double FooterHeight() const;
    void DrawFooter() const;

    QPagedPaintDevice& device_;
    QPainter* painter_;
    int pageCount_;
    QString footer_;
    int page_ = 1;
};

struct Column {
    QString title;
    // Of the table's width; in a fitted table the least the column gets.
    double share = 0.1;
    Qt::Alignment align = Qt::AlignLeft;
    // In a fitted table this column gets what the others leave.
    bool fill = false;
};

// A line of a table: cells, or a group's heading: one text across the whole line.
enum class RowKind { Cells, Group };

struct Row {
    Row() = default;
    Row(std::vector<QString> texts, QColor rowBackground = Qt::white)
        : cells(std::move(texts)), background(rowBackground) {}
    // One text across the line, and a second one at its right end.
    static Row Across(RowKind kind, const QString& text, const QString& aside = {});

    std::vector<QString> cells;
    QColor background = Qt::white;
    int swatchColumn = -1; // a cell that shows only a colour
    QColor swatch;
    RowKind kind = RowKind::Cells;
    QString aside; // Group: the text at the line's right end, in italics
};

// A table whose cells show their whole text: a text wider than its cell wraps at its words, or
// anywhere when one word alone is wider, and its line grows to hold it. The header is repeated
// on every page the table reaches, and no line is split across pages.
class Table {
public:
    Table(PageWriter& w, std::vector<Column> columns, double x, double width,
          double fontPoints = 8);

    // Gives each column the width of its widest text (and of its title in two lines at most,
    // or its longest word), at least its share; the fill column takes the rest. When the texts need
    // more than the table's width, only the widest columns are narrowed, to one common width.
    void FitTo(const std::vector<Row>& rows);

    // The room between a cell's text and its rules, 1 mm unless set.
    void SetCellPadding(double mm);

    double ColumnWidth(size_t c) const { return widths_[c]; }
    double HeaderHeight() const;
    double RowHeight(const Row& row) const;
    double Height(const std::vector<Row>& rows) const;

    // Draws the rows from the writer's position, the header on top of every page it reaches;
    // a group line stays on a page with the line after it.
    void Draw(const std::vector<Row>& rows, const std::function<void(size_t)>& drawn = {});

private:
    double CellWidth(size_t c) const { return widths_[c] - 2 * pad_; }
    double CellLeft(size_t c) const;
    QFont RowFont(const Row& row) const;
    static QString AcrossText(const Row& row);
    void DrawHeader(double h);
    void DrawRow(const Row& row, double h);
    void Grid(double h, bool header, bool across);

    PageWriter& w_;
    std::vector<Column> columns_;
    std::vector<double> widths_;
    double x_, width_;
    QFont font_, headerFont_, groupFont_, noteFont_;
    QFontMetricsF cellMetrics_; // of font_ on the page
    double pad_;
};

// How a text is wrapped into a cell of this width: not at all when it fits, at its words when
// each of them fits, anywhere otherwise.
int CellWrapFlags(const QString& text, const QFontMetricsF& metrics, double width);

} // namespace analyzer
