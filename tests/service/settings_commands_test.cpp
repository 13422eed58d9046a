// The one-shot settings commands of the analyzer menu against the simulated analyzer.
#include "service/settings_commands.h"

#include "service_fixture.h"

namespace analyzer {
namespace {

using test::Request;

// The tests call the settings functions on a connected session, with typed answers queued through
// op.type where a prompt is expected. What was sent is checked in the device's log, which Connect
// leaves without entries; what the user saw is checked in op's messages, prompts and statuses. A
// refused entry must add nothing to the log and leave LinkError at 0.
class SettingsCommandsTest : public test::ServiceTest {
protected:
    void SetUp() override { Connect(); }
};

TEST_F(SettingsCommandsTest, ClockIsSetFromTheComputer) {
    device.SetTimeSource([] { return QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)); });
    SetAnalyzerClock(session.ForService());
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{10, 24, 5, 14}, {9, 10, 20, 30}}));
    EXPECT_EQ(device.ClockTime(), Now);
    EXPECT_EQ(op.statuses.first(), QStringLiteral("Установка времени и даты."));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Время и дата установлены."));
    // Two deliberate pauses of a second, none waited.
    EXPECT_EQ(std::count(clock.pauseLengths.begin(), clock.pauseLengths.end(), 1000), 2);
}

TEST_F(SettingsCommandsTest, ClockCommandRefusedEndsWithoutTheTime) {
    device.SetNotRecognised({10});
    SetAnalyzerClock(session.ForService());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Команда анализатором не опознана!")});
    EXPECT_EQ(Count(9), 0);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Установка времени и даты."));
}

TEST_F(SettingsCommandsTest, SerialNumberIsWrittenAndTheNextProposed) {
    session.settings.NextAnalyzerNumber = 69999;
    op.type(QStringLiteral("70000"));
    WriteAnalyzerNumber(session.ForService());
    EXPECT_EQ(op.prompts,
              QStringList{QStringLiteral(
                  "Запись номера анализатора.|Введите номер анализатора. Рекомендуем:")});
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{33, 0x01, 0x11, 0x70}}));
    EXPECT_EQ(device.SerialNumber(), 70000u);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Серийный номер анализатора записан 70000"));
    EXPECT_EQ(session.settings.NextAnalyzerNumber, 70001);
}

TEST_F(SettingsCommandsTest, SerialNumberEntriesThatSendNothing) {
    struct Case {
        std::optional<QString> typed;
        const char* code; // of the message shown; nullptr: none
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, nullptr},
        {QString(), nullptr, nullptr},
        {QStringLiteral("12a"), "20", "Ошибка цифрового символа."},
        // Only three bytes reach the analyzer: no number silently becomes another.
        {QStringLiteral("16777216"), "21", "Несоответствие цифрового диапазона."},
        {QStringLiteral("-1"), "21", "Несоответствие цифрового диапазона."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("cancel")).toStdString());
        op.messages.clear();
        session.settings.NextAnalyzerNumber = 5;
        op.type(c.typed);
        WriteAnalyzerNumber(session.ForService());
        EXPECT_TRUE(device.RequestLog().empty());
        EXPECT_EQ(session.settings.NextAnalyzerNumber, 5);
        EXPECT_EQ(session.link.LinkError(), 0);
        if (c.code == nullptr) {
            EXPECT_TRUE(op.messages.empty());
        } else {
            ASSERT_EQ(op.messages.size(), 1u);
            EXPECT_EQ(op.messages[0].code, QString::fromLatin1(c.code));
            EXPECT_EQ(op.messages[0].text, QString::fromUtf8(c.text));
        }
    }
    // The largest number three bytes hold is written.
    op.type(QStringLiteral("16777215"));
    WriteAnalyzerNumber(session.ForService());
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{33, 0xFF, 0xFF, 0xFF}}));
}

TEST_F(SettingsCommandsTest, ReadingsShowTheAnalyzersValues) {
    Poke(32761, {0x13, 0x88});
    Poke(32763, {0x32, 0x00, 0xC8}); // 3277000
    Poke(32766, {0xEB, 0x67});       // -5273
    ShowReferenceVoltage(session.ForService());
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Опорное напряжение АЦП = 5000 мВ"));
    ShowClockCorrection(session.ForService());
    EXPECT_EQ(op.statuses.last(), QStringLiteral(" 5.273 сек/сутки  (32770.00 Гц)"));
    EXPECT_EQ(device.RequestLog(),
              (std::vector<Request>{{26, 0, 0, 0}, {12, 0, 0, 0}, {11, 0, 0, 0}}));

    // A link error blanks the status and is shown, not left pending.
    device.SetSilentTo({26});
    ShowReferenceVoltage(session.ForService());
    EXPECT_EQ(op.statuses.last(), QStringLiteral(" "));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(SettingsCommandsTest, CorrectionFromTheMeasuredFrequency) {
    struct Case {
        const char* typed;
        std::vector<Request> sent;
        const char* status;
    };
    const Case cases[] = {
        {"32768",
         {{8, 0, 0, 0}, {13, 0x32, 0x00, 0x00}},
         "Время коррекции установлено  0.000 сек  [32768.00 Гц]"},
        {"32770",
         {{8, 0, 0x14, 0x99}, {13, 0x32, 0x00, 0xC8}},
         "Время коррекции установлено -5.273 сек  [32770.00 Гц]"},
        {"32760",
         {{8, 0, 0xAD, 0x9A}, {13, 0x31, 0xFC, 0xE0}},
         "Время коррекции установлено 21.094 сек  [32760.00 Гц]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        device.ClearLog();
        op.type(QString::fromLatin1(c.typed));
        AskAndSetClockCorrection(session.ForService());
        EXPECT_EQ(device.RequestLog(), c.sent);
        EXPECT_EQ(op.statuses.last(), QString::fromUtf8(c.status));
    }
    EXPECT_EQ(op.prompts.last(), QStringLiteral("Установка времени коррекции.|Введите частоту "
                                                "генератора часовой микросхемы в герцах:"));
    // Read back as the analyzer keeps them.
    ShowClockCorrection(session.ForService());
    EXPECT_EQ(op.statuses.last(), QStringLiteral("21.094 сек/сутки  (32760.00 Гц)"));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(SettingsCommandsTest, FrequenciesRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* typed;
        const char* warning;
    };
    const Case cases[] = {
        {"32749.99", "Неверное значение частоты! 32749.99"},
        {"32790.01", "Неверное значение частоты! 32790.01"},
        {"abc", "Неверное значение частоты!     0.00"},
        // Within the range, but its correction would not fit the analyzer's 16 bits.
        {"32750", "Неверное значение частоты! 32750.00"},
        {"32755", "Неверное значение частоты! 32755.00"},
        {"32790", "Неверное значение частоты! 32790.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        op.messages.clear();
        op.type(QString::fromLatin1(c.typed));
        AskAndSetClockCorrection(session.ForService());
        ASSERT_EQ(op.messages.size(), 1u);
        EXPECT_EQ(op.messages[0].text, QString::fromUtf8(c.warning));
        EXPECT_EQ(op.messages[0].type, DialogType::Warning);
        EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    }
    op.type(QString()); // an empty answer ends it quietly
    AskAndSetClockCorrection(session.ForService());
    EXPECT_TRUE(device.RequestLog().empty());
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(SettingsCommandsTest, ReferenceVoltage) {
    op.type(QStringLiteral("abc"));
    AskAndSetReferenceVoltage(session.ForService());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Неверное значение опорного!     0.00")});
    EXPECT_TRUE(device.RequestLog().empty());
    EXPECT_EQ(session.link.LinkError(), 0);

    // The next command works as usual.
    op.type(QStringLiteral("4999.6"));
    AskAndSetReferenceVoltage(session.ForService());
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{25, 0, 0x13, 0x88}}));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Опорное установлено 5000 мВ"));
    EXPECT_EQ(op.prompts.last(),
              QStringLiteral("Установка значения опорного напряжения|Введите в мВ:"));

    for (const char* refused : {"4499.99", "5500.01"}) {
        op.type(QString::fromLatin1(refused));
        AskAndSetReferenceVoltage(session.ForService());
    }
    EXPECT_EQ(MessageTexts().mid(1),
              (QStringList{QStringLiteral("Неверное значение опорного!  4499.99"),
                           QStringLiteral("Неверное значение опорного!  5500.01")}));
    EXPECT_EQ(device.RequestLog().size(), 1u);
}

TEST_F(SettingsCommandsTest, ModesAreSetAndChecked) {
    SetVirtualSpeedMode(session.ForService(), true);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Установлен"));
    CheckVirtualSpeedMode(session.ForService());
    SetVirtualSpeedMode(session.ForService(), false);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Отменен"));
    CheckVirtualSpeedMode(session.ForService());
    SetClockChipDisplayMode(session.ForService(), true);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Установлена"));
    CheckClockChipDisplayMode(session.ForService());
    SetClockChipDisplayMode(session.ForService(), false);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Отменена"));
    CheckClockChipDisplayMode(session.ForService());

    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{42, 0, 0, 1},
                                                         {43, 0, 0, 0},
                                                         {42, 0, 0, 0},
                                                         {43, 0, 0, 0},
                                                         {44, 0, 0, 1},
                                                         {45, 0, 0, 0},
                                                         {44, 0, 0, 0},
                                                         {45, 0, 0, 0}}));
    EXPECT_EQ(MessageTexts(),
              (QStringList{
                  QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе установлен"),
                  QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе отменен"),
                  QStringLiteral("Индикация параметров часовой микросхемы в анализаторе  "
                                 "установлена"),
                  QStringLiteral("Индикация параметров часовой микросхемы в анализаторе  "
                                 "отменена")}));
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(op.statuses.last(), MessageTexts().last());

    // An analyzer that does not know the mode: the standard message, the status stays.
    op.messages.clear();
    const qsizetype statusCount = op.statuses.size();
    device.SetNotRecognised({42});
    SetVirtualSpeedMode(session.ForService(), true);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Команда анализатором не опознана!")});
    EXPECT_EQ(op.statuses.size(), statusCount);
}

} // namespace
} // namespace analyzer
