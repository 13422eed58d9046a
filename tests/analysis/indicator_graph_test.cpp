#include "analysis/indicator_graph.h"
#include "util/dates.h"
#include "util/number_text.h"
#include "util/operator.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace analyzer {
namespace {

// Day 522 after Init. The virtual element takes this date, and the chart titles print it in
// brackets.
const QDate Today(2013, 6, 15);

// The year is stored in one byte as an offset from 2000, so 2012 becomes 12. Dates before 2000
// would wrap in the cast.
DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

// A plate indicator of n elements of thickness t, initialised on init, whose elements
// 1, 2, ... were activated the given numbers of days after init.
IndicatorRecord Plate(int n, uint16_t t, const QDate& init, std::initializer_list<int> days) {
    IndicatorRecord r;
    r.IdNumber = 123456;
    r.MadeDate = SlotOf(init.addDays(-30));
    r.ElementCount = static_cast<uint8_t>(n);
    r.ElementThickness = t;
    r.InitDate = SlotOf(init);
    r.DateSlots[0] = r.InitDate;
    // Slot 0 already holds the initialisation date, so element k lands in slot k. Nothing checks
    // the length of the list; the longest ones used here have 15 dates and fill slots 1 to 15.
    size_t k = 1;
    for (int d : days) {
        r.DateSlots[k++] = SlotOf(init.addDays(d));
    }
    return r;
}

// The common element thickness stays 0. The depth at element k comes from first + (k - 1) * step
// instead: with 100 and 50, element 1 is 100 µm deep and element 2 is 150 µm.
IndicatorRecord Monolith(int n, uint16_t first, uint16_t step, const QDate& init,
                         std::initializer_list<int> days) {
    IndicatorRecord r = Plate(n, 0, init, days);
    r.FirstThickness = first;
    r.ThicknessStep = step;
    r.IsMonolith = 1;
    return r;
}

IndicatorGraphData Build(const IndicatorRecord& r, GraphKind kind = GraphKind::Speed,
                         bool virtualSpeed = false) {
    return BuildIndicatorGraphData(r, GraphOptions{Today, kind, virtualSpeed});
}

// Keeps the order of the messages, so that a comparison with a list checks their sequence as well
// as their wording.
QStringList Texts(const IndicatorGraphData& g) {
    QStringList texts;
    for (const auto& m : g.messages) {
        texts << m.text;
    }
    return texts;
}

const QDate Init(2012, 1, 10);

// 100 µm lost in 100 days is 100 * 365 / 100 = 365 µm per year, drawn as 0.365 mm. Index 0 repeats
// the speed of element 1, so three dates give four points, with X running from 1 to 4.
TEST(ElementSpeeds, EqualIntervalsGiveEqualSpeeds) {
    const auto g = Build(Plate(10, 100, Init, {100, 200, 300}));
    ASSERT_TRUE(g.shown);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(g.ElementSpeed[i], 365.0) << i;
    }
    EXPECT_DOUBLE_EQ(g.ElementSpeed[0], 365.0);
    ASSERT_EQ(g.chart.Series1.LastIndex, 3);
    for (int k = 0; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(g.chart.Series1.XValues[k], k + 1);
        EXPECT_DOUBLE_EQ(g.chart.Series1.YValues[k], 0.365);
        EXPECT_DOUBLE_EQ(g.chart.Series2.YValues[k], 0.365); // 300 µm in 300 days
    }
    EXPECT_EQ(g.corrosionSpeedText, " 0.365");
    EXPECT_TRUE(g.messages.empty());
}

// Elements activated on one day count as a single thicker layer, and all of them get its speed. In
// "pair", elements 2 and 3 are 200 µm lost in 200 days, hence 365; dividing by the zero days
// between them would give no usable number.
TEST(ElementSpeeds, SameDayRunsMergeWithTheElementBefore) {
    const struct {
        const char* name;
        std::initializer_list<int> days;
        double expected[4];
    } cases[] = {
        // Element 2 200 days after element 1, element 3 on the same day as element 2.
        {"pair", {50, 250, 250}, {730.0, 730.0, 365.0, 365.0}},
        // Elements 1 to 3 on one day: one layer of 3 t over element 1's interval.
        {"three", {100, 100, 100}, {1095.0, 1095.0, 1095.0, 1095.0}},
        // Element 1 on the initialisation day: the run is measured over one day.
        {"first on day 0", {0, 100}, {73000.0, 73000.0, 365.0, 0.0}},
    };
    for (const auto& c : cases) {
        const auto g = Build(Plate(10, 100, Init, c.days));
        for (int i = 0; i < 4; ++i) {
            // An expected 0.0 marks an index that is not compared, because the case has no date
            // there.
            if (c.expected[i] != 0.0) {
                EXPECT_DOUBLE_EQ(g.ElementSpeed[i], c.expected[i]) << c.name << " " << i;
            }
        }
    }
}

// Depth is measured from the surface and time from the initialisation, so element 2 is not judged
// by its own 50 µm step over 180 days. The text takes the last activated element: 150 * 365 / 280
// is about 195.5 µm, printed as 0.196 mm.
TEST(ElementSpeeds, MonolithDepthOverTimeSinceInitialisation) {
    const auto g = Build(Monolith(5, 100, 50, Init, {100, 280}));
    EXPECT_DOUBLE_EQ(g.ElementSpeed[1], 365.0);             // 100 µm in 100 days
    EXPECT_DOUBLE_EQ(g.ElementSpeed[2], 150 * 365 / 280.0); // 150 µm in 280 days
    EXPECT_DOUBLE_EQ(g.ElementSpeed[0], 365.0);
    EXPECT_EQ(g.corrosionSpeedText, " 0.196");
}

// The stored count is one more than the number of elements, hence "4(5)". The package is 100 + 3 *
// 50 = 250 µm, the two activated elements reach 150 µm, and 150 / 250 gives 60 %.
TEST(Information, MonolithDegreeOfWear) {
    const auto g = Build(Monolith(5, 100, 50, Init, {100, 300}));
    EXPECT_EQ(g.indicatorHeading, "М - 123456");
    EXPECT_EQ(g.idNumberText, "123456");
    EXPECT_EQ(g.initDateText, "10/01/2012");
    EXPECT_EQ(g.elementCountText, "4(5)");
    EXPECT_EQ(g.elementThicknessText, "0.100/0.050");
    EXPECT_EQ(g.packageThicknessText, "  0.25");
    EXPECT_EQ(g.wearText, "  0.15");
    EXPECT_EQ(g.wearDegreeText, "60 %");
}

// Nine elements of 0.1 mm make the 0.90 mm package, and three worn ones give 33.3 %, shown as 33
// %. The record has no wall thickness, so the pipe graph is not offered.
TEST(Information, PlateFiguresAndElementList) {
    const auto g = Build(Plate(10, 100, Init, {100, 200, 300}));
    EXPECT_EQ(g.indicatorHeading, "П - 123456");
    EXPECT_EQ(g.elementCountText, "9(10)");
    EXPECT_EQ(g.elementThicknessText, "0.100");
    EXPECT_EQ(g.packageThicknessText, "  0.90");
    EXPECT_EQ(g.wearText, "  0.30");
    EXPECT_EQ(g.wearDegreeText, "33 %");
    EXPECT_FALSE(g.pipeGraphAvailable);
    // The row count is one more than the number of element rows. An element without a date keeps
    // its row and shows dashes.
    ASSERT_EQ(g.elementRowCount, 10);
    ASSERT_EQ(g.elementRows.size(), 9u);
    EXPECT_EQ(g.elementRows[0].number, " 1");
    EXPECT_EQ(g.elementRows[0].date, "19/04/2012");
    EXPECT_EQ(g.elementRows[3].number, " 4");
    EXPECT_EQ(g.elementRows[3].date, "     ----");
    EXPECT_FALSE(g.hasVirtualElement);
    EXPECT_EQ(g.VirtualElement, -1);
}

// The first element without a date is treated as if it were activated today. That changes the
// derived figures too: wear rises from 0.30 to 0.40 mm, and 4 of 9 elements make 44 %.
TEST(VirtualElement, TodaysDateOnTheNextElement) {
    const IndicatorRecord record = Plate(10, 100, Init, {100, 200, 300});
    const auto g = Build(record, GraphKind::Speed, true);
    EXPECT_EQ(g.VirtualElement, 4);
    EXPECT_TRUE(g.hasVirtualElement);
    EXPECT_EQ(g.virtualElementText, "Виртуальная скорость для элемента: 4");
    EXPECT_EQ(g.elementRows[3].date, "15/06/2013");
    EXPECT_EQ(g.wearText, "  0.40");
    EXPECT_EQ(g.wearDegreeText, "44 %");
    // The virtual element's depth is spread over all 522 days since the initialisation, not over
    // the 222 days since element 3.
    const double years = Init.daysTo(Today) / 365.0;
    EXPECT_EQ(g.corrosionSpeedText, FixedText(0.4 / years, 6, 3));
    EXPECT_EQ(g.chart.Series1.LastIndex, 4);
    // Its speed over the last interval is capped by the element before it.
    EXPECT_LE(g.ElementSpeed[4], g.ElementSpeed[3]);
    EXPECT_TRUE(g.messages.empty());
}

// A count of 4 means three elements, and all three have dates. With no element left to take
// today's date, switching the option on must change neither the speed text nor the series.
TEST(VirtualElement, NoEffectOnceEveryElementHasADate) {
    const IndicatorRecord record = Plate(4, 100, Init, {100, 200, 300});
    const auto off = Build(record, GraphKind::Speed, false);
    const auto on = Build(record, GraphKind::Speed, true);
    EXPECT_EQ(on.VirtualElement, -1);
    EXPECT_FALSE(on.hasVirtualElement);
    EXPECT_EQ(on.corrosionSpeedText, off.corrosionSpeedText);
    EXPECT_EQ(on.wearDegreeText, "100 %");
    EXPECT_EQ(on.chart.Series1.YValues, off.chart.Series1.YValues);
}

// With no element activated, the loss is less than one element thickness, so that thickness over
// the elapsed days is the bound: 100 µm in 100 days gives 0.365, in one day 36.500. Zero or
// negative days give 0.000 instead of a division by zero or a negative speed.
TEST(SpeedWithoutActivation, UpperBoundOverTheDaysSinceInitialisation) {
    const struct {
        int daysAgo;
        const char* expected;
    } cases[] = {
        {100, "<0.365 (100 дней)"},
        {0, "<0.000 (0 дней)"}, // initialised today
        {1, "<36.500 (1 день)"},
        // A start date after today (a wrong clock) gives no bound, not a wrapped count.
        {-3, "<0.000 (-3 дня)"},
    };
    for (const auto& c : cases) {
        const auto g = Build(Plate(10, 100, Today.addDays(-c.daysAgo), {}));
        EXPECT_EQ(g.corrosionSpeedText, QString::fromUtf8(c.expected)) << c.daysAgo;
        EXPECT_TRUE(g.noData);
        EXPECT_EQ(g.chart.Title, "Графические данные отсутствуют!  ИКП № 123456");
        EXPECT_EQ(g.chart.Series1.LastIndex, 1);
        // The chart still gets two points of value 1.0 as a placeholder, so its series is never
        // empty.
        EXPECT_EQ(g.chart.Series1.YValues, (std::vector<double>{1.0, 1.0}));
        EXPECT_FALSE(g.chart.Series2Enabled);
    }
}

// The activation falls on day 0, so there is no elapsed time to divide by. The text is a fixed
// limit, and the chart counts as having no data although an element has a date.
TEST(SpeedWithoutActivation, ElementOnTheStartDayIsOffTheScale) {
    const auto g = Build(Plate(10, 100, Init, {0}));
    EXPECT_EQ(g.corrosionSpeedText, " >44");
    EXPECT_TRUE(g.noData);
}

// The last digit chooses the word for 21, 22 and 25, but 11 and 14 take "дней" in spite of theirs.
// The sign is ignored, so -1 reads like 1.
TEST(DayWord, Endings) {
    const struct {
        int days;
        const char* word;
    } cases[] = {{0, "дней"}, {1, "день"},  {2, "дня"},    {3, "дня"},   {4, "дня"},
                 {5, "дней"}, {11, "дней"}, {14, "дней"},  {20, "дней"}, {21, "день"},
                 {22, "дня"}, {25, "дней"}, {111, "день"}, {-1, "день"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DayWord(c.days), QString::fromUtf8(c.word)) << c.days;
    }
}

// Messages about single elements come first, in element order, and the one about gaps follows.
// They are warnings only: the graph is still shown.
TEST(Warnings, ShownInTheirOrder) {
    // Element 2 dated before element 1, element 3 missing while 4 has a date.
    IndicatorRecord r = Plate(10, 100, Init, {200, 100});
    r.DateSlots[4] = SlotOf(Init.addDays(300));
    const auto g = Build(r);
    EXPECT_EQ(Texts(g),
              (QStringList{"Некорректные данные элемента индикации 2",
                           "Некорректные данные элемента индикации 3", "Имеются пропуски!"}));
    EXPECT_EQ(g.messages[0].type, DialogType::Warning);
    EXPECT_TRUE(g.shown);

    // Last activation before the start: the speed cannot be computed.
    IndicatorRecord back = Plate(10, 100, Init, {-10});
    const auto b = Build(back);
    EXPECT_EQ(Texts(b), (QStringList{"Некорректные данные элемента индикации 1",
                                     "Некорректные данные элемента индикации!"}));
    EXPECT_EQ(b.corrosionSpeedText, " >44");
}

// Only InitDate is changed, while slot 0 keeps a good date. The decision therefore rests on
// InitDate, and such a record is dropped without a message.
TEST(Records, WithoutInitialisationDateShowNothing) {
    for (uint8_t year : {0, 101, 212}) {
        IndicatorRecord r = Plate(10, 100, Init, {100});
        r.InitDate.Year = year;
        const auto g = Build(r);
        EXPECT_FALSE(g.shown) << int(year);
        EXPECT_TRUE(g.messages.empty());
    }
}

// Counts from 2 to 16 are accepted. Others raise an error as the last message, yet the figures are
// still built with the number of elements held between 0 and 15: 255 is printed as "15(255)" and
// gives 16 rows, just as 17 does.
TEST(Records, OddElementCountsNeverIndexPastTheElements) {
    const struct {
        int n;
        const char* count;
        int rows;
        bool error;
    } cases[] = {{0, "0(0)", 1, true},      {1, "0(1)", 1, true},     {2, "1(2)", 2, false},
                 {16, "15(16)", 16, false}, {17, "15(17)", 16, true}, {255, "15(255)", 16, true}};
    for (const auto& c : cases) {
        IndicatorRecord r = Plate(
            c.n, 100, Init, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150});
        // Slot 16 holds the identification number's bytes, never a date.
        r.DateSlots[16] = {0x01, 0xE2, 0x40};
        for (bool virtualSpeed : {false, true}) {
            for (GraphKind kind : {GraphKind::Speed, GraphKind::Elements}) {
                const auto g = Build(r, kind, virtualSpeed);
                EXPECT_EQ(g.elementCountText, QString::fromLatin1(c.count)) << c.n;
                EXPECT_EQ(g.elementRowCount, c.rows) << c.n;
                EXPECT_LE(g.pos, 15) << c.n;
                const bool hasError =
                    !g.messages.empty() && g.messages.back().type == DialogType::Error;
                EXPECT_EQ(hasError, c.error) << c.n;
                if (c.error) {
                    EXPECT_EQ(g.messages.back().text,
                              "Неверное количество элементов индикации" + QString::number(c.n));
                }
            }
        }
    }
    // A full 16-element indicator: 15 elements, all worn.
    IndicatorRecord full =
        Plate(16, 100, Init, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150});
    full.DateSlots[16] = {0x01, 0xE2, 0x40};
    // The virtual option is on, but with 15 dated elements there is no free one, so VirtualElement
    // stays -1. The staircase reaches 0 on day 150, the day of the last activation.
    const auto g = Build(full, GraphKind::Elements, true);
    EXPECT_EQ(g.pos, 15);
    EXPECT_EQ(g.VirtualElement, -1);
    EXPECT_EQ(g.wearDegreeText, "100 %");
    EXPECT_EQ(g.chart.Series1.LastIndex, 150);
    EXPECT_DOUBLE_EQ(g.chart.Series1.YValues[150], 0.0);
}

// 15 elements of 5000 µm are 75000 µm, more than 16 bits can hold. A sum kept in uint16_t would
// wrap to 9464 and show 9.46 mm.
TEST(Records, ThickElementsDoNotWrapTheWear) {
    const auto g = Build(
        Plate(16, 5000, Init, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
    EXPECT_EQ(g.packageThicknessText, " 75.00");
    EXPECT_EQ(g.wearText, " 75.00");
}

// The index is the day, and the value is the number of elements left. A step falls on the day of
// activation itself: 4 up to day 99, 3 from day 100. The point after LastIndex is filled as well.
TEST(ElementsGraph, StaircaseInDaysAndYears) {
    const auto days = Build(Plate(5, 100, Init, {100, 200}), GraphKind::Elements);
    const ChartSetup& c = days.chart;
    EXPECT_EQ(c.Title, "График убывания элементов индикации.  ИКП № 123456  [15.06.2013]");
    EXPECT_EQ(c.LeftAxisTitle, "Элементы индикации");
    EXPECT_EQ(c.BotAxisTitle, "Время, дни");
    EXPECT_EQ(c.BotAxisMode, TModeAxis::maInteger);
    EXPECT_DOUBLE_EQ(c.XLabelFactor, 1.0);
    EXPECT_EQ(c.ResolutionY, 1.0);
    EXPECT_FALSE(c.Series2Enabled);
    ASSERT_EQ(c.Series1.LastIndex, 200);
    const struct {
        int index;
        double y;
    } points[] = {{0, 4}, {99, 4}, {100, 3}, {101, 3}, {199, 3}, {200, 2}, {201, 2}};
    for (const auto& p : points) {
        EXPECT_DOUBLE_EQ(c.Series1.XValues[p.index], p.index);
        EXPECT_DOUBLE_EQ(c.Series1.YValues[p.index], p.y) << p.index;
    }

    // With the last activation on day 500 the axis is labelled in years. The points stay one per
    // day; only the label factor, about 1 / 365, converts them.
    const auto years = Build(Plate(5, 100, Init, {200, 500}), GraphKind::Elements);
    EXPECT_EQ(years.chart.BotAxisTitle, "Время, лет");
    EXPECT_EQ(years.chart.BotAxisMode, TModeAxis::maReal);
    EXPECT_DOUBLE_EQ(years.chart.XLabelFactor, 0.0027397);
    EXPECT_EQ(years.chart.Series1.LastIndex, 500);
}

TEST(SpeedGraph, Settings) {
    const auto g = Build(Plate(10, 100, Init, {100, 200}));
    const ChartSetup& c = g.chart;
    EXPECT_EQ(c.Title, "График скорости коррозии.  ИКП № 123456  [15.06.2013]");
    EXPECT_EQ(c.LeftAxisTitle, "Скорость коррозии  мм /  год ");
    EXPECT_EQ(c.BotAxisTitle, "Элементы индикации");
    EXPECT_EQ(c.BackgroundColors, (std::vector<uint32_t>{clRed, clBlack, clGreen}));
    EXPECT_TRUE(c.Series1Look.BarInLine);
    EXPECT_FALSE(c.Series1Look.BarInBar);
    EXPECT_EQ(c.Series1Look.PenColor, clYellow);
    EXPECT_EQ(c.Series1Look.PenWidth, 3);
    EXPECT_TRUE(c.Series2Enabled);
    EXPECT_TRUE(c.BotAxisMidText);
    EXPECT_FALSE(c.FirstSeries);
    EXPECT_EQ(c.ResolutionY, 0.01);
}

// The wall starts at 5 mm and loses 0.25 mm at each activation, on days 2 and 4. The series ends
// one day after the last activation and the text file two days after it.
TEST(PipeGraph, RemainingWallAndItsTextFile) {
    IndicatorRecord r = Plate(5, 250, Init, {2, 4});
    r.PipeWall = 5.0;
    const auto g = Build(r, GraphKind::Pipe);
    ASSERT_TRUE(g.shown);
    EXPECT_TRUE(g.pipeGraphAvailable);
    const ChartSetup& c = g.chart;
    EXPECT_EQ(c.Title, "График изменения состояния трубы.  ИКП № 123456  [15.06.2013]");
    EXPECT_EQ(c.LeftAxisTitle, "Толщина, мм ");
    EXPECT_TRUE(c.Series1Look.BarInBar);
    EXPECT_EQ(c.Series1Look.PenStyle, LineStyle::Clear);
    EXPECT_EQ(c.Series1Look.BrushColor, clBlue);
    EXPECT_TRUE(c.FirstSeries);
    EXPECT_FALSE(c.ResolutionY.has_value());
    ASSERT_EQ(c.Series1.LastIndex, 5);
    EXPECT_DOUBLE_EQ(c.Series1.YValues[0], 5.0);
    EXPECT_DOUBLE_EQ(c.Series1.YValues[3], 4.75);
    EXPECT_DOUBLE_EQ(c.Series1.YValues[5], 4.5);
    // A day that ends one segment and starts the next is written twice.
    EXPECT_EQ(g.pipeFileText, QByteArray("0    5.000\n"
                                         "1    5.000\n"
                                         "2    5.000\n"
                                         "2    4.750\n"
                                         "3    4.750\n"
                                         "4    4.750\n"
                                         "4    4.500\n"
                                         "5    4.500\n"
                                         "6    4.500\n"));
}

// Asking for the pipe graph without a wall thickness yields nothing to show, not another kind of
// graph. Falling back to the speed graph is left to the caller.
TEST(PipeGraph, NotBuiltWithoutWallThickness) {
    const auto g = Build(Plate(5, 250, Init, {2, 4}), GraphKind::Pipe);
    EXPECT_FALSE(g.shown);
    EXPECT_TRUE(g.pipeFileText.isEmpty());
}

} // namespace
} // namespace analyzer
