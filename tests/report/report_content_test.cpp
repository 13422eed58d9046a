#include "report/report_content.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::PlateIndicator;
using test::ReportDay;

const QDate Init(2020, 1, 1);

DatabaseReport ReportOf(const std::vector<IndicatorRecord>& records, bool virtualSpeed = false) {
    IndicatorBase base;
    for (size_t i = 0; i < records.size(); ++i) {
        base[static_cast<int>(i) + 1] = records[i];
    }
    return BuildDatabaseReport(base, ProgramSettings{}, {ReportDay, virtualSpeed},
                               QStringLiteral("Analyzer.Fbd"));
}

QString BinOf(const std::vector<HistogramBin>& bins) {
    QString counted;
    for (const HistogramBin& bin : bins) {
        if (bin.count != 0) {
            counted += bin.label + QLatin1Char('=') + QString::number(bin.count) + QLatin1Char(' ');
        }
    }
    return counted.trimmed();
}

// One element of 100 µm corroded after `days`: 36.5 / days mm per year.
TEST(ReportContent, SpeedBarsTakeTheirLowerBound) {
    const struct {
        int days;
        const char* bin;
    } cases[] = {{800, "<0.05=1"},   {730, "0.05–0.1=1"}, {365, "0.1–0.2=1"},
                 {182, "0.2–0.3=1"}, {73, "0.5–1=1"},     {36, "≥1=1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        const DatabaseReport report = ReportOf({PlateIndicator(5, Init, {c.days})});
        EXPECT_EQ(BinOf(report.summary.speedBins), QString::fromUtf8(c.bin));
    }
    // Nothing corroded: no speed to count, but a degree of wear of 0 %.
    const DatabaseReport fresh = ReportOf({PlateIndicator(5, Init, {})});
    EXPECT_EQ(BinOf(fresh.summary.speedBins), QString());
    EXPECT_EQ(fresh.summary.withoutMeasuredSpeed, 1);
    EXPECT_EQ(BinOf(fresh.summary.wearBins), QStringLiteral("0=1"));
}

TEST(ReportContent, WearBarsFollowTheGraphWindowsDegree) {
    const struct {
        int corroded;
        const char* bin;
        const char* text;
    } cases[] = {{2, "1–20=1", "20 %"},  {3, "21–40=1", "30 %"}, {6, "41–60=1", "60 %"},
                 {8, "61–80=1", "80 %"}, {9, "81–99=1", "90 %"}, {10, "100=1", "100 %"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corroded);
        std::vector<int> days;
        for (int k = 1; k <= c.corroded; ++k) {
            days.push_back(100 * k);
        }
        const DatabaseReport report = ReportOf({PlateIndicator(5, Init, days)});
        EXPECT_EQ(BinOf(report.summary.wearBins), QString::fromUtf8(c.bin));
        EXPECT_EQ(report.rows.front().wearDegreeText, QString::fromUtf8(c.text));
    }
}

TEST(ReportContent, TheRowsFollowTheTableWithItsTextsAndColours) {
    ProgramSettings colors;
    IndicatorBase base;
    base[5] = PlateIndicator(300, Init, {100});
    base[1] = PlateIndicator(7, Init, {});
    base[9] = PlateIndicator(12, Init, {100, -1, 300}); // a gap
    const DatabaseReport report =
        BuildDatabaseReport(base, colors, {ReportDay, false}, QStringLiteral("x.Fbd"));
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_EQ(report.rows[0].idNumber, 7u);
    EXPECT_EQ(report.rows[1].idNumber, 12u);
    EXPECT_EQ(report.rows[2].idNumber, 300u);
    EXPECT_EQ(report.rows[2].cells[0], QStringLiteral(" 3"));
    EXPECT_EQ(report.rows[2].cells[1], QStringLiteral("    300"));
    EXPECT_EQ(report.rows[2].cells[3], QStringLiteral(" П 10 %"));
    EXPECT_EQ(report.rows[0].background, colors.ColorNew);
    EXPECT_EQ(report.rows[1].background, colors.ColorErr);
    EXPECT_EQ(report.rows[2].background, colors.ColorNorm);
    EXPECT_EQ(report.rows[2].speedText, QStringLiteral(" 0.365"));
    EXPECT_EQ(report.rows[0].speedText.left(7), QStringLiteral("<0.014 ")); // 2558 days, 100 µm
}

// Each kind in its own group: 63 worn indicators leave room for the errors and the fastest.
TEST(ReportContent, AttentionGroupsFullWearErrorsAndTheFastest) {
    std::vector<IndicatorRecord> records;
    std::vector<int> all;
    for (int k = 1; k <= 10; ++k) {
        all.push_back(50 * k);
    }
    records.push_back(PlateIndicator(1, Init, all)); // full, slower
    std::vector<int> fast;
    for (int k = 1; k <= 10; ++k) {
        fast.push_back(20 * k);
    }
    records.push_back(PlateIndicator(2, Init, fast));           // full, faster
    records.push_back(PlateIndicator(3, Init, {100, -1, 300})); // errors
    for (uint32_t n = 10; n < 40; ++n) {
        records.push_back(PlateIndicator(n, Init, {static_cast<int>(n) * 10})); // speeds fall
    }
    records.push_back(PlateIndicator(99, Init, {})); // nothing measured: never listed
    for (uint32_t n = 100; n < 163; ++n) {
        records.push_back(PlateIndicator(n, Init, all)); // many more fully worn
    }
    const DatabaseReport report = ReportOf(records);
    const auto& groups = report.summary.attention;
    auto number = [&](const AttentionGroup& group, size_t k) {
        return report.rows[group.rows[k]].idNumber;
    };
    const AttentionGroup& worn = groups[0];
    EXPECT_EQ(worn.reason, AttentionReason::FullWear);
    EXPECT_EQ(worn.total, 65);
    ASSERT_EQ(worn.rows.size(), AttentionGroupLength);
    EXPECT_EQ(number(worn, 0), 2u); // the fastest first
    EXPECT_EQ(number(worn, 1), 1u); // then the table's order among equal speeds
    EXPECT_EQ(number(worn, 2), 100u);

    const AttentionGroup& errors = groups[1];
    EXPECT_EQ(errors.reason, AttentionReason::DataErrors);
    EXPECT_EQ(errors.total, 1);
    ASSERT_EQ(errors.rows.size(), 1u);
    EXPECT_EQ(number(errors, 0), 3u);

    const AttentionGroup& speeds = groups[2];
    EXPECT_EQ(speeds.reason, AttentionReason::HighSpeed);
    EXPECT_EQ(speeds.total, 30);
    ASSERT_EQ(speeds.rows.size(), AttentionGroupLength);
    for (size_t k = 0; k < speeds.rows.size(); ++k) {
        EXPECT_EQ(number(speeds, k), 10u + k) << k; // the fastest first
    }
}

TEST(ReportContent, TheVirtualOptionGivesTheVirtualEstimate) {
    const IndicatorRecord r = PlateIndicator(5, QDate(2026, 1, 2), {100});
    const DatabaseReport real = ReportOf({r}, false);
    const DatabaseReport virtualEstimate = ReportOf({r}, true);
    EXPECT_EQ(real.rows.front().wearText, QStringLiteral("  0.10"));
    EXPECT_EQ(virtualEstimate.rows.front().wearText, QStringLiteral("  0.20"));
    EXPECT_TRUE(virtualEstimate.virtualSpeed);
}

TEST(ReportContent, TheCardHoldsEveryFieldAndTheThreeGraphs) {
    IndicatorRecord r = PlateIndicator(4242, Init, {100, 200}, 100123, 7.25);
    r.IsMonolith = 1;
    r.FirstThickness = 120;
    r.ThicknessStep = 40;
    r.SetInfoTextBytes(QStringLiteral("Переход через овраг").toUtf8());
    const IndicatorCard card = BuildIndicatorCard(r, {ReportDay, false});
    QStringList fields;
    for (const CardField& f : card.fields) {
        fields << f.label + QStringLiteral(": ") + f.value;
    }
    EXPECT_EQ(
        fields,
        (QStringList{"Идентификационный номер: 4242", "Тип индикатора: Монолитный",
                     "Дата инициализации: 1/01/2020", "Дата изготовления: 2/12/2019",
                     "Количество элементов (байт N): 11", "Толщина элемента, мкм: 100",
                     "Монолит: толщина первого элемента, мкм: 120", "Монолит: шаг толщины, мкм: 40",
                     "Толщина стенки трубы, мм: 7.25", "Номер анализатора: 100123",
                     "Дополнительная информация: Переход через овраг"}));
    ASSERT_EQ(card.elements.size(), 10u);
    EXPECT_EQ(card.elements[1].date, DateText(20, 7, 19));
    EXPECT_TRUE(card.pipeGraph);
    EXPECT_EQ(card.graphs[0].graphKind, GraphKind::Speed);
    EXPECT_EQ(card.graphs[1].graphKind, GraphKind::Elements);
    EXPECT_EQ(card.graphs[2].graphKind, GraphKind::Pipe);
    EXPECT_TRUE(card.graphs[2].chart.Title.startsWith(QStringLiteral("График изменения")));
}

} // namespace
} // namespace analyzer
