// "Считать служебную информацию" against the simulated analyzer.
#include "service/service_info.h"

#include "service_fixture.h"

namespace analyzer {
namespace {

using test::Request;

// SetUp stores known values in the simulated analyzer and then connects; the tests call
// ReadServiceInformation, which fills the shared list. The helpers compare consecutive list lines
// with what SetUp stored, so a value changed there has to be changed in the expected tables too.
// Requests are checked in the device's log, which Connect leaves without entries, and messages,
// statuses and progress in op.
class ServiceInfoTest : public test::ServiceTest {
protected:
    // A delivered analyzer with known settings; pages 3 and 7 in use.
    void SetUp() override {
        device.SetSerialNumber(70000);
        device.SetFirmwareVersion(5, 3, 24);
        device.SetBatteryMillivolts(3700);
        Poke(32752, {9, 3, 5});          // made 9.03.2005: day, month, year
        Poke(32761, {0x13, 0x88});       // reference 5000 mV
        // Three bytes, high byte first, in hundredths of a hertz: 0x320000 = 3276800.
        Poke(32763, {0x32, 0x00, 0x00}); // 32768.00 Hz
        // A signed 16-bit value: 0xFF38 = 65336 - 65536 = -200. The list shows it in seconds with
        // the sign turned round, hence 0.200 in the expected lines.
        Poke(32766, {0xFF, 0x38});       // correction -200 ms a day
        Poke(32756, {1});                // virtual speed on
        Poke(32755, {0});                // clock display off
        Poke(32249, {1});                // write delay
        // Day, month and year lie upwards from 32246. The new command set fetches them singly with
        // command 20, from the year at 32248 down to the day.
        Poke(32246, {2, 4, 24});         // clock last set 2.04.2024
        Poke(32750, {0, 2});             // two active records
        // One mark byte per page from 32250 on, so the marks of pages 0 to 499 end at 32749, just
        // below the record count at 32750.
        Poke(32250 + 3, {1});
        Poke(32250 + 7, {1});
        // Pages are 64 bytes long, so these bytes go to 192 and 448. The old command set reads the
        // first byte of a page instead of its mark, so both places must name the same pages.
        Poke(3 * 64, {23}); // initialisation years of the used pages
        Poke(7 * 64, {22});
        Connect();
    }

    struct Expected {
        const char* name;
        const char* value;
        int valueColor;
    };
    // Entry k is compared with list line first + k. The checks go on after a mismatch, so one
    // missing line shows up as a run of failures, each traced with the expected name.
    void ExpectLines(int first, const std::vector<Expected>& lines) {
        for (size_t k = 0; k < lines.size(); ++k) {
            const ServiceLine& line = list.Line(first + static_cast<int>(k));
            SCOPED_TRACE(lines[k].name);
            EXPECT_EQ(line.Name, QLatin1Char(' ') + QString::fromUtf8(lines[k].name));
            EXPECT_EQ(line.Value, QLatin1Char(' ') + QString::fromUtf8(lines[k].value));
            EXPECT_EQ(line.ValueColor, lines[k].valueColor);
            EXPECT_EQ(line.NameColor, ServiceColor::Black);
        }
    }
    // ASSERT stops at the first wrong page and so avoids hundreds of repeated failures. It returns
    // from this helper alone; the calling test carries on.
    void ExpectPages(int first) {
        for (int page = 0; page < 500; ++page) {
            const ServiceLine& line = list.Line(first + page);
            const bool used = page == 3 || page == 7;
            ASSERT_EQ(line.Name, QLatin1Char(' ') + QString::number(page));
            ASSERT_EQ(line.Value, used ? QStringLiteral(" Занята") : QStringLiteral(" Свободна"));
            ASSERT_EQ(line.ValueColor, used ? ServiceColor::Red : ServiceColor::Green);
        }
    }
    void ExpectHeading(int index, const char* text) {
        EXPECT_EQ(list.Line(index).Name, QLatin1Char(' ') + QString::fromUtf8(text));
        EXPECT_EQ(list.Line(index).Value, QStringLiteral(" "));
        EXPECT_EQ(list.Line(index).NameColor, ServiceColor::Blue);
    }

    ServiceList list;
};

TEST_F(ServiceInfoTest, NewCommandSetGivesEveryLineAndTheFlagsInOneReply) {
    ASSERT_TRUE(ReadServiceInformation(session.ForService(), list));

    ExpectHeading(0, "Общие данные");
    ExpectLines(1,
                {
                    {"Номер версии ПО анализатора", "05.03.24", ServiceColor::Black},
                    {"Количество активных записей", "2", ServiceColor::Black},
                    {"Серийный номер анализатора", "70000", ServiceColor::Black},
                    {"Дата выпуска", "9/03/2005", ServiceColor::Black},
                    {"Опорное напряжение АЦП, мВ", "5000", ServiceColor::Black},
                    {"Частота генератора часовой микросхемы, Гц", "32768.0", ServiceColor::Black},
                    {"Корректирующий коэффициент, сек/сутки", "0.200", ServiceColor::Black},
                    {"Расчет виртуальной скорости коррозии в анализаторе", "Установлен",
                     ServiceColor::Green},
                    {"Индикация параметров часовой микросхемы в анализаторе", "Отменена",
                     ServiceColor::Red},
                    {"Задержка записи в ПЗУ", "Есть", ServiceColor::Green},
                    {"Напряжение батареи питания, В", "3.70", ServiceColor::Black},
                    {"Текущая дата", "14/05/2024", ServiceColor::Black},
                    {"Текущее время", "10:20", ServiceColor::Black},
                    {"Последняя дата установки времени", "2/04/2024", ServiceColor::Black},
                });
    ExpectHeading(15, "Сведения о записях ИКП");
    ExpectPages(16);
    EXPECT_EQ(list.Count(), 516);

    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{60, 0, 0, 0},
                                                         {64, 0, 0, 0},
                                                         {34, 0, 0, 0},
                                                         {47, 0, 0, 0},
                                                         {26, 0, 0, 0},
                                                         {12, 0, 0, 0},
                                                         {11, 0, 0, 0},
                                                         {43, 0, 0, 0},
                                                         {45, 0, 0, 0},
                                                         {71, 0, 0, 0},
                                                         {75, 0, 0, 0},
                                                         {19, 0, 0, 0},
                                                         {18, 0, 0, 0},
                                                         {20, 125, 248, 0},
                                                         {20, 125, 247, 0},
                                                         {20, 125, 246, 0},
                                                         {68, 0, 0, 0}}));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Чтение служебной информации анализатора"));
    EXPECT_EQ(op.progressMax, 499u);
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ServiceInfoTest, OldCommandSetReadsEachPageAndCountsThem) {
    device.SetOldFirmware(true);
    ASSERT_TRUE(ReadServiceInformation(session.ForService(), list));

    ExpectHeading(0, "Общие данные");
    EXPECT_EQ(list.Line(1).Value, QStringLiteral(" Устаревшая: <12.07.23"));
    EXPECT_EQ(list.Line(1).ValueColor, ServiceColor::Red);
    ExpectLines(2,
                {
                    {"Серийный номер анализатора", "70000", ServiceColor::Black},
                    {"Дата выпуска", "9/03/2005", ServiceColor::Black},
                    {"Опорное напряжение АЦП, мВ", "5000", ServiceColor::Black},
                    {"Частота генератора часовой микросхемы, Гц", "32768.0", ServiceColor::Black},
                    {"Корректирующий коэффициент, сек/сутки", "0.200", ServiceColor::Black},
                    {"Расчет виртуальной скорости коррозии в анализаторе", "Установлен",
                     ServiceColor::Green},
                    {"Индикация параметров часовой микросхемы в анализаторе", "Отменена",
                     ServiceColor::Red},
                    {"Текущая дата", "14/05/2024", ServiceColor::Black},
                    {"Текущее время", "10:20", ServiceColor::Black},
                    // the count, written into the line left before the heading
                    {"Количество активных записей", "2", ServiceColor::Black},
                });
    ExpectHeading(12, "Сведения о записях ИКП");
    ExpectPages(13);
    EXPECT_EQ(list.Count(), 513);

    const auto pageReads = Sent({20});
    ASSERT_EQ(pageReads.size(), 500u);
    for (int page = 0; page < 500; ++page) {
        const int address = page * 64;
        ASSERT_EQ(
            pageReads[static_cast<size_t>(page)],
            (Request{20, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), 0}));
    }
    for (uint8_t newer : {64, 68, 71, 75}) {
        EXPECT_EQ(Count(newer), 0) << int(newer);
    }
    EXPECT_EQ(op.progressHistory.size(), 502u); // 0, each page, 0 again
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ServiceInfoTest, CorrectionAndOptionalLines) {
    struct Case {
        std::initializer_list<uint8_t> correction;
        const char* shown;
    };
    for (const Case& c : {Case{{0x00, 0xC8}, "-0.200"}, Case{{0x00, 0x00}, "0"}}) {
        Poke(32766, c.correction);
        list = {};
        ASSERT_TRUE(ReadServiceInformation(session.ForService(), list));
        EXPECT_EQ(list.Line(7).Value, QLatin1Char(' ') + QString::fromUtf8(c.shown));
    }
    // An analyzer without a battery gauge: the line is left out, nothing is said.
    device.SetNotRecognised({75});
    list = {};
    ASSERT_TRUE(ReadServiceInformation(session.ForService(), list));
    EXPECT_EQ(list.Line(11).Name, QStringLiteral(" Текущая дата"));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ServiceInfoTest, AFailureEndsTheReadingAndKeepsTheWindowClosed) {
    // A command the reading insists on, not known to this analyzer.
    device.SetNotRecognised({43});
    EXPECT_FALSE(ReadServiceInformation(session.ForService(), list));
    ASSERT_EQ(MessageTexts(), QStringList{QStringLiteral("Команда анализатором не опознана!")});
    EXPECT_EQ(device.RequestLog().back(), (Request{43, 0, 0, 0}));
    EXPECT_EQ(Count(68), 0);

    // No reply to the oscillator's frequency: the link error ends it there.
    device.SetNotRecognised({});
    device.SetSilentTo({12});
    device.ClearLog();
    op.messages.clear();
    EXPECT_FALSE(ReadServiceInformation(session.ForService(), list));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Нет связи через СОМ порт."));
    EXPECT_EQ(device.RequestLog().back(), (Request{12, 0, 0, 0}));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST(ServiceList, LinesKeepOneLeadingSpaceAndTheirLength) {
    ServiceList list;
    list.Clear();
    list.Add(QStringLiteral("   имя"), QStringLiteral("  Занята"), ServiceColor::Red);
    list.Add(QString(), QString(300, QLatin1Char('x')), ServiceColor::Black, ServiceColor::Blue);
    EXPECT_EQ(list.Line(0).Name, QStringLiteral(" имя"));
    EXPECT_EQ(list.Line(0).Value, QStringLiteral(" Занята"));
    EXPECT_EQ(list.Line(1).Name, QStringLiteral(" "));
    EXPECT_EQ(list.Line(1).Value.size(), 255);
    EXPECT_EQ(list.Line(1).NameColor, ServiceColor::Blue);
    // A full list takes no more lines.
    for (int k = 0; k < 700; ++k) {
        // Two lines are in already, so 702 are offered altogether. The check below works as long
        // as Capacity is no larger than that.
        list.Add(QStringLiteral("n"), QStringLiteral("v"), 0);
    }
    EXPECT_EQ(list.Count(), ServiceList::Capacity);
    // A full list answers -1, so the result has to be checked before it serves as a line index.
    EXPECT_EQ(list.Reserve(), -1);

    EXPECT_EQ(ServiceColorValue(ServiceColor::Green), ColorValueFromRgb(0, 128, 0));
    EXPECT_EQ(ServiceColorValue(ServiceColor::Red), ColorValueFromRgb(255, 0, 0));
    EXPECT_EQ(ServiceColorValue(ServiceColor::Blue), ColorValueFromRgb(0, 0, 255));
    EXPECT_EQ(ServiceColorValue(ServiceColor::Black), 0u);
}

} // namespace
} // namespace analyzer
