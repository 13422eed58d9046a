#pragma once

#include "report/report_content.h"

#include <QPageLayout>
#include <QRectF>

#include <span>
#include <vector>

class QPagedPaintDevice;

namespace analyzer {

// A4 upright with the report's margins.
QPageLayout ReportPageLayout();

// Where a chart went: its page (from 1) and its rectangle in millimetres from the page's corner.
struct ChartPlacement {
    int page = 0;
    QRectF millimetres;
};

// Paints the report of a database onto a paged device (a printer, a PDF writer) not yet begun:
// the summary of the network, then the table, "Стр. N из M" at the foot of every page. Blocks
// never break across pages: a table row or a chart that does not fit goes to the next page, and
// the table's header is repeated there. Returns the page count; charts (when given) gets the
// place of the two distribution charts.
int PaintDatabaseReport(QPagedPaintDevice& device, const DatabaseReport& report,
                        const ReportProgress& progress = {},
                        std::vector<ChartPlacement>* charts = nullptr);

// Paints the cards of indicators, each from a new page. Returns the page count; charts (when
// given) gets the place of every graph drawn.
int PaintIndicatorCards(QPagedPaintDevice& device, std::span<const IndicatorCard> cards,
                        std::vector<ChartPlacement>* charts = nullptr);

} // namespace analyzer
