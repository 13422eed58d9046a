#pragma once

#include "analysis/graph_kind.h"
#include "database/indicator_record.h"
#include "util/colors.h"
#include "util/operator.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace analyzer {

// Label formats of the bottom axis and the read-out.
enum class TModeAxis { maInteger, maReal, maLabel, maClock };

enum class LineStyle { Solid, Dotted, Clear };
enum class FillStyle { Solid, Clear };

// How Series1 of a graph is drawn.
struct SeriesLook {
    bool BarInBar = false;
    bool BarInLine = true;
    LineStyle PenStyle = LineStyle::Solid;
    ColorValue PenColor = clYellow;
    int PenWidth = 3;
    FillStyle BrushStyle = FillStyle::Clear;
    ColorValue BrushColor = clBlue;
};

// Points of one series: index i of the arrays is point i; points 0..LastIndex are drawn.
struct SeriesPoints {
    std::vector<double> XValues;
    std::vector<double> YValues;
    uint16_t LastIndex = 1;
};

// Everything the chart needs for one graph.
struct ChartSetup {
    QString Title;         // MTitle.Title
    QString LeftAxisTitle; // empty: left as it is (no-data chart)
    QString BotAxisTitle;  // empty: left as it is
    std::vector<uint32_t> BackgroundColors;
    SeriesLook Series1Look;
    SeriesPoints Series1;
    bool Series2Enabled = false;
    ColorValue Series2PenColor = clLime;
    int Series2PenWidth = 2;
    SeriesPoints Series2;
    bool FirstSeries = false;
    bool BotAxisMidText = false;
    std::optional<double> ResolutionY; // nullopt: the chart keeps its value
    double XLabelFactor = 1.0;
    TModeAxis BotAxisMode = TModeAxis::maInteger;
    bool LooksSet = true; // false: only the title and Series1 points are given (no-data chart)
};

// One message shown while the graph is built, in order.
struct GraphMessage {
    DialogType type;
    QString text;
};

// One line of the element list: " k" and its activation date or "     ----".
struct ElementRow {
    QString number;
    QString date;
};

// The plain result of the analysis of one indicator: what the graph window shows.
struct IndicatorGraphData {
    bool shown = false;              // false: nothing at all is shown for this record
    bool pipeGraphAvailable = false; // the record has a pipe wall thickness
    GraphKind graphKind = GraphKind::Speed;

    // The figures, as texts.
    QString indicatorHeading;       // "М - 123" (monolith) / "П - 123" (plate)
    QString idNumberText;           // identification number
    QString initDateText;           // initialisation date
    QString elementCountText;       // indication elements (all elements): "9(10)"
    QString elementThicknessText;   // one element's thickness, or first thickness / step, mm
    QString packageThicknessText;   // all indication elements together, mm
    QString wearText;               // corrosion wear, mm
    QString wearDegreeText;         // degree of corrosion wear: "60 %"
    QString corrosionSpeedText;     // mm per year, or a bound when nothing has corroded yet
    bool hasVirtualElement = false; // today's date was given to the element corroding now
    QString virtualElementText; // "Виртуальная скорость для элемента: 4"

    // Element list: rowCount includes the title row.
    int elementRowCount = 1;
    std::vector<ElementRow> elementRows; // rows 1..rowCount-1
    int VirtualElement = -1;

    std::vector<GraphMessage> messages;

    bool noData = false;
    ChartSetup chart;

    // The pipe graph's text file (one line per stored point); empty unless the pipe graph was
    // built.
    QByteArray pipeFileText;

    // Working values, kept for the read-out of the figures and for checks.
    int pos = 0;            // last activated element, the virtual one included
    int activatedCount = 0; // activated elements, the virtual one included
    bool allActivated = false;
    double WearMm = 0.0;
    double PackageMm = 0.0;
    std::array<double, 16> ElementWear{};
    std::array<double, 16> ElementSpeed{}; // micrometres per year; [0] the largest
    double speedMmPerYear = 0.0;           // V, when it could be computed
    bool speedMeasured = false;            // V was computed from an activation
    int64_t wearDegreePercent = 0;         // the degree of wear as wearDegreeText shows it
};

// Everything one run of the analysis reads besides the record.
struct GraphOptions {
    QDate today;
    GraphKind graphKind = GraphKind::Speed;
    bool virtualSpeed = false;
};

// Analysis of one indicator record: figures, element list, warnings and the chosen graph.
// The record is taken by value: a virtual activation date goes into this copy only.
IndicatorGraphData BuildIndicatorGraphData(IndicatorRecord record, const GraphOptions& options);

// "день", "дня" or "дней" for a count of days.
QString DayWord(int64_t days);

// The title date form: "  [dd.MM.yyyy]".
QString TitleDateSuffix(const QDate& today);

} // namespace analyzer
