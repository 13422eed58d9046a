#pragma once

#include "analysis/indicator_graph.h"
#include "app/program_settings.h"
#include "database/indicator_record.h"
#include "database/main_table.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace analyzer {

// What a report takes besides the records: the day it is made and the virtual-speed option
// ("Опции" -> "Расчет виртуальной скорости коррозии"), as the graph window takes them.
struct ReportOptions {
    QDate today;
    bool virtualSpeed = false;
};

// How far a long report has come: done of total steps.
using ReportProgress = std::function<void(int done, int total)>;

// One line of the report's table: the main table's cells and the indicator's figures.
struct ReportRow {
    int tableRow = 0;
    uint32_t idNumber = 0;
    std::array<QString, GridColumnCount> cells; // as the main table shows them
    QString wearText;                           // mm; empty without an analysis
    QString wearDegreeText;                     // "60 %"
    QString speedText;                          // mm per year, or the bound the graph shows
    RowShade shade = RowShade::Empty;
    ColorValue background = 0; // the line's colour in the main table
    bool analysed = false;     // the record has an initialisation date the analysis accepts
    bool speedMeasured = false;
    double speedMmPerYear = 0.0;
    int64_t wearDegreePercent = 0;
    uint32_t analyzerNumber = 0;
};

// One bar of a distribution chart.
struct HistogramBin {
    QString label;
    int count = 0;
};

// How many indicators are in one state of the table's colours.
struct ShadeCount {
    RowShade shade = RowShade::Empty;
    QString label;
    ColorValue color = 0;
    int count = 0;
};

struct AnalyzerCount {
    uint32_t analyzerNumber = 0; // 0: none recorded
    int count = 0;
};

// Why an indicator needs attention first: each kind has a group of its own in the list, so
// that a network with many worn indicators still shows its data errors and fastest corrosion.
enum class AttentionReason { FullWear, DataErrors, HighSpeed };

// One group of the indicators that need attention first.
struct AttentionGroup {
    AttentionReason reason = AttentionReason::HighSpeed;
    std::vector<size_t> rows; // into DatabaseReport::rows, the most urgent first
    int total = 0;            // indicators of this kind in the database, listed or not
};

// The state of the whole network.
struct NetworkSummary {
    int indicatorCount = 0;
    std::vector<ShadeCount> shades;       // zero, partial, full wear, errors; the rest when present
    std::vector<AnalyzerCount> analyzers; // by analyzer number, ascending
    std::vector<HistogramBin> speedBins;  // measured corrosion speeds, mm per year
    int withoutMeasuredSpeed = 0;         // analysed, but nothing to measure a speed from
    std::vector<HistogramBin> wearBins;   // degree of wear, percent
    int notAnalysed = 0;                  // no usable initialisation date
    // Full wear (the fastest first), data errors (in the table's order), then the highest
    // measured speeds of the others.
    std::array<AttentionGroup, 3> attention;
};

// The report of a database: the summary and the table.
struct DatabaseReport {
    QString databaseFile;
    QString databaseNote; // what the person should know of the table beside its file
    QDate date;
    bool virtualSpeed = false;
    std::vector<ReportRow> rows; // in the table's order
    NetworkSummary summary;
};

// Each group of the attention list holds at most this many indicators; the first page may show
// fewer when it is short of room.
constexpr size_t AttentionGroupLength = 10;

// The report of the records as the main table shows them. The figures are those the graph
// window shows for each indicator; the colours those of the table under these settings.
DatabaseReport BuildDatabaseReport(const IndicatorBase& base, const ProgramSettings& colors,
                                   const ReportOptions& options, const QString& databaseFile,
                                   const ReportProgress& progress = {});

// The title of a group of the attention list: "Полный износ", "Ошибки в данных",
// "Наибольшая скорость коррозии".
QString AttentionReasonText(AttentionReason reason);

// One label and value of a card.
struct CardField {
    QString label;
    QString value;
};

// The card of one indicator: every field of its record, the date each element was found
// corroded through, its figures and its three graphs.
struct IndicatorCard {
    uint32_t idNumber = 0;
    QString title;                            // "Карточка индикатора № 123"
    QString date;                             // the day the card is made
    std::vector<CardField> fields;            // the record
    std::vector<CardField> figures;           // the graph window's figures
    std::vector<ElementRow> elements;         // the element list
    QString virtualElementText;               // empty unless a virtual element was added
    std::vector<QString> warnings;            // what the analysis warns of
    bool analysed = false;                    // false: the record has no usable initialisation date
    std::array<IndicatorGraphData, 3> graphs; // speed, elements, pipe
    bool pipeGraph = false;                   // the pipe graph exists (a wall thickness is set)
};

IndicatorCard BuildIndicatorCard(const IndicatorRecord& record, const ReportOptions& options);

// The date form of the report's headings: "02.01.2027".
QString ReportDateText(const QDate& date);

} // namespace analyzer
