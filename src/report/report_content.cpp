#include "report/report_content.h"

#include "util/dates.h"
#include "util/number_text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace analyzer {

namespace {

// Bounds of the corrosion speed bars, mm per year: below 0.05, 0.05 to 0.1, ... and 1 and more.
constexpr std::array<double, 6> SpeedBounds{0.05, 0.1, 0.2, 0.3, 0.5, 1.0};

std::vector<HistogramBin> SpeedBins() {
    return {{QStringLiteral("<0.05")},   {QStringLiteral("0.05–0.1")}, {QStringLiteral("0.1–0.2")},
            {QStringLiteral("0.2–0.3")}, {QStringLiteral("0.3–0.5")},  {QStringLiteral("0.5–1")},
            {QStringLiteral("≥1")}};
}

size_t SpeedBin(double speed) {
    size_t bin = 0;
    while (bin < SpeedBounds.size() && !(speed < SpeedBounds[bin])) {
        ++bin;
    }
    return bin;
}

// The degree of wear: 0 %, then steps of 20 (1–20 ... 61–80), 81–99 and 100 %.
std::vector<HistogramBin> WearBins() {
    return {{QStringLiteral("0")},     {QStringLiteral("1–20")},  {QStringLiteral("21–40")},
            {QStringLiteral("41–60")}, {QStringLiteral("61–80")}, {QStringLiteral("81–99")},
            {QStringLiteral("100")}};
}

size_t WearBin(int64_t percent) {
    if (percent <= 0) {
        return 0;
    }
    if (percent >= 100) {
        return 6;
    }
    return std::min<size_t>(static_cast<size_t>((percent - 1) / 20 + 1), 5);
}

QString ShadeLabel(RowShade shade) {
    switch (shade) {
    case RowShade::NoWear:
        return QStringLiteral("Нулевой износ");
    case RowShade::PartialWear:
        return QStringLiteral("Частичный износ");
    case RowShade::FullWear:
        return QStringLiteral("Полный износ");
    case RowShade::Error:
        return QStringLiteral("Ошибки в данных");
    case RowShade::Empty:
        return QStringLiteral("Без даты изготовления");
    case RowShade::Beyond:
        break;
    }
    return QStringLiteral("Износ более 100 %");
}

GraphOptions GraphOptionsFor(const ReportOptions& options, GraphKind kind) {
    return GraphOptions{options.today, kind, options.virtualSpeed};
}

ReportRow RowOf(const IndicatorRecord& record, int tableRow, int gridRow,
                const ProgramSettings& colors, const ReportOptions& options) {
    ReportRow row;
    row.tableRow = tableRow;
    row.idNumber = record.IdNumber;
    row.analyzerNumber = record.AnalyzerNumber;
    for (int column = 0; column < GridColumnCount; ++column) {
        row.cells[static_cast<size_t>(column)] = RecordCellText(record, gridRow, column);
    }
    row.shade = RowShadeOf(record);
    row.background = RowBackground(colors, row.shade);
    const IndicatorGraphData data =
        BuildIndicatorGraphData(record, GraphOptionsFor(options, GraphKind::Speed));
    row.analysed = data.shown;
    if (data.shown) {
        row.wearText = data.wearText;
        row.wearDegreeText = data.wearDegreeText;
        row.speedText = data.corrosionSpeedText;
        row.speedMeasured = data.speedMeasured;
        row.speedMmPerYear = data.speedMmPerYear;
        row.wearDegreePercent = data.wearDegreePercent;
    }
    return row;
}

bool NeedsAttentionForWear(RowShade shade) {
    return shade == RowShade::FullWear || shade == RowShade::Beyond;
}

// Full wear (the fastest first), contradicting data (in the table's order) and the highest
// measured speeds of the others, each group cut to AttentionGroupLength.
std::array<AttentionGroup, 3> AttentionGroups(const std::vector<ReportRow>& rows) {
    std::array<AttentionGroup, 3> groups{{{AttentionReason::FullWear, {}, 0},
                                          {AttentionReason::DataErrors, {}, 0},
                                          {AttentionReason::HighSpeed, {}, 0}}};
    std::vector<size_t>& worn = groups[0].rows;
    std::vector<size_t>& errors = groups[1].rows;
    std::vector<size_t>& fast = groups[2].rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& r = rows[i];
        if (NeedsAttentionForWear(r.shade)) {
            worn.push_back(i);
        } else if (r.shade == RowShade::Error) {
            errors.push_back(i);
        } else if (r.speedMeasured && r.speedMmPerYear > 0 && std::isfinite(r.speedMmPerYear)) {
            fast.push_back(i);
        }
    }
    auto bySpeed = [&rows](size_t a, size_t b) {
        const double sa = rows[a].speedMeasured ? rows[a].speedMmPerYear : -1.0;
        const double sb = rows[b].speedMeasured ? rows[b].speedMmPerYear : -1.0;
        return sa > sb;
    };
    std::stable_sort(worn.begin(), worn.end(), bySpeed);
    std::stable_sort(fast.begin(), fast.end(), bySpeed);
    for (AttentionGroup& group : groups) {
        group.total = static_cast<int>(group.rows.size());
        if (group.rows.size() > AttentionGroupLength) {
            group.rows.resize(AttentionGroupLength);
        }
    }
    return groups;
}

NetworkSummary Summarise(const std::vector<ReportRow>& rows, const ProgramSettings& colors) {
    NetworkSummary s;
    s.indicatorCount = static_cast<int>(rows.size());
    for (RowShade shade : {RowShade::NoWear, RowShade::PartialWear, RowShade::FullWear,
                           RowShade::Error, RowShade::Beyond, RowShade::Empty}) {
        s.shades.push_back({shade, ShadeLabel(shade), RowBackground(colors, shade), 0});
    }
    s.speedBins = SpeedBins();
    s.wearBins = WearBins();
    std::map<uint32_t, int> analyzers;
    for (const ReportRow& r : rows) {
        for (ShadeCount& c : s.shades) {
            if (c.shade == r.shade) {
                ++c.count;
            }
        }
        ++analyzers[r.analyzerNumber];
        if (!r.analysed) {
            ++s.notAnalysed;
            continue;
        }
        if (r.speedMeasured && std::isfinite(r.speedMmPerYear)) {
            ++s.speedBins[SpeedBin(r.speedMmPerYear)].count;
        } else {
            ++s.withoutMeasuredSpeed;
        }
        ++s.wearBins[WearBin(r.wearDegreePercent)].count;
    }
    // The two states that only damaged or unfinished records have are listed when present.
    std::erase_if(s.shades, [](const ShadeCount& c) {
        return c.count == 0 && (c.shade == RowShade::Beyond || c.shade == RowShade::Empty);
    });
    for (const auto& [number, count] : analyzers) {
        s.analyzers.push_back({number, count});
    }
    s.attention = AttentionGroups(rows);
    return s;
}

QString DateOrDash(const DateSlot& date) {
    return date.IsSet() ? DateText(date.Year, date.Month, date.Day) : QStringLiteral("—");
}

} // namespace

QString ReportDateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString AttentionReasonText(AttentionReason reason) {
    switch (reason) {
    case AttentionReason::FullWear:
        return QStringLiteral("Полный износ");
    case AttentionReason::DataErrors:
        return QStringLiteral("Ошибки в данных");
    case AttentionReason::HighSpeed:
        break;
    }
    return QStringLiteral("Наибольшая скорость коррозии");
}

DatabaseReport BuildDatabaseReport(const IndicatorBase& base, const ProgramSettings& colors,
                                   const ReportOptions& options, const QString& databaseFile,
                                   const ReportProgress& progress) {
    DatabaseReport report;
    report.databaseFile = databaseFile;
    report.date = options.today;
    report.virtualSpeed = options.virtualSpeed;
    const std::vector<int> order = TableOrder(base);
    report.rows.reserve(order.size());
    const int total = static_cast<int>(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        report.rows.push_back(
            RowOf(base[order[k]], order[k], static_cast<int>(k) + 1, colors, options));
        if (progress && (k % 64 == 0 || k + 1 == order.size())) {
            progress(static_cast<int>(k) + 1, total);
        }
    }
    report.summary = Summarise(report.rows, colors);
    return report;
}

IndicatorCard BuildIndicatorCard(const IndicatorRecord& record, const ReportOptions& options) {
    IndicatorCard card;
    card.idNumber = record.IdNumber;
    card.title = QStringLiteral("Карточка индикатора № ") + QString::number(record.IdNumber);
    card.date = ReportDateText(options.today);
    const bool monolith = record.IsMonolith != 0;
    card.fields = {
        {QStringLiteral("Идентификационный номер"), QString::number(record.IdNumber)},
        {QStringLiteral("Тип индикатора"),
         monolith ? QStringLiteral("Монолитный") : QStringLiteral("Пластинчатый")},
        {QStringLiteral("Дата инициализации"), DateOrDash(record.InitDate)},
        {QStringLiteral("Дата изготовления"), DateOrDash(record.MadeDate)},
        {QStringLiteral("Количество элементов (байт N)"), QString::number(record.ElementCount)},
        {QStringLiteral("Толщина элемента, мкм"), QString::number(record.ElementThickness)},
        {QStringLiteral("Монолит: толщина первого элемента, мкм"),
         monolith ? QString::number(record.FirstThickness) : QStringLiteral("—")},
        {QStringLiteral("Монолит: шаг толщины, мкм"),
         monolith ? QString::number(record.ThicknessStep) : QStringLiteral("—")},
        {QStringLiteral("Толщина стенки трубы, мм"),
         record.PipeWall != 0.0 ? FixedText(record.PipeWall, 0, 2).trimmed()
                                : QStringLiteral("Не определена")},
        {QStringLiteral("Номер анализатора"),
         record.AnalyzerNumber != 0 ? QString::number(record.AnalyzerNumber) : QStringLiteral("—")},
        {QStringLiteral("Дополнительная информация"), record.InfoText()},
    };

    const std::array<GraphKind, 3> kinds{GraphKind::Speed, GraphKind::Elements, GraphKind::Pipe};
    for (size_t k = 0; k < kinds.size(); ++k) {
        card.graphs[k] = BuildIndicatorGraphData(record, GraphOptionsFor(options, kinds[k]));
    }
    const IndicatorGraphData& d = card.graphs[0];
    card.analysed = d.shown;
    card.pipeGraph = d.shown && d.pipeGraphAvailable;
    for (const GraphMessage& m : d.messages) {
        card.warnings.push_back(m.text);
    }
    if (!d.shown) {
        return card;
    }
    card.figures = {
        {QStringLiteral("Количество эл. индикации"), d.elementCountText.trimmed()},
        {QStringLiteral("Толщина одного эл. инд., мм"), d.elementThicknessText.trimmed()},
        {QStringLiteral("Толщина пакета эл.инд., мм"), d.packageThicknessText.trimmed()},
        {QStringLiteral("Коррозионный износ, мм"), d.wearText.trimmed()},
        {QStringLiteral("Степень коррозионного износа"), d.wearDegreeText.trimmed()},
        {QStringLiteral("Скорость коррозии, мм/год"), d.corrosionSpeedText.trimmed()},
    };
    card.elements = d.elementRows;
    if (d.hasVirtualElement) {
        card.virtualElementText = d.virtualElementText;
    }
    return card;
}

} // namespace analyzer
