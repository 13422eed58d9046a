// Programming an indicator through the simulated analyzer: the conversation, the indicator's
// memory afterwards, and what the engineer sees.
#include "programming/responsive_pause.h"
#include "programming_fixture.h"

#include "app/access_codes.h"

#include <QElapsedTimer>

namespace analyzer::test {
namespace {

class ProgramIndicatorTest : public ProgrammingTest {
protected:
    // These entries are valid as they stand, so a test that needs a refusal spoils a single one of
    // them.
    ProgramIndicatorTest() {
        entries = {QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("12345"),
                   QStringLiteral("200"), true};
    }

    // The analyzer in its programming mode, the log empty.
    void Prepare() {
        Connect();
        session.link.Exchange(38, 0, 0, 0, 4, 200, 100);
        ASSERT_EQ(session.link.LinkError(), 0);
        device.ClearLog();
    }

    ProgrammingResult Run() { return ProgramIndicator(session.ForProgramming(), view, entries); }

    // Built by hand instead of with FormIndicatorImage, so a mistake there cannot hide by
    // appearing on both sides. The run is given no date, so 24, 3, 5 has to agree with the date it
    // sees under the fixture.
    static IndicatorImage Expected() {
        IndicatorImage image{};
        const uint8_t identity[] = {0, 48, 57, 9, 0, 100, 24, 3, 5, 0, 200, 0, 100};
        std::copy(std::begin(identity), std::end(identity), image.begin() + 48);
        return image;
    }

    ProgrammingEntries entries;
    RecordingProgrammingView view;
};

TEST_F(ProgramIndicatorTest, WritesTheImageAndVerifiesEveryByte) {
    Prepare();
    EXPECT_EQ(Run(), ProgrammingResult::Verified);

    // 40, 70, the image into the buffer byte by byte, write, read back, compare byte by byte.
    std::vector<Request> expected{{40, 0, 0, 0}, {70, 0, 0, 0}};
    const IndicatorImage image = Expected();
    // The third byte of a store request is the address and the fourth the value. The read requests
    // further down carry the address too, but 0 in place of a value.
    for (uint8_t i = 0; i < 64; ++i) {
        expected.push_back({22, 0, i, image[i]});
    }
    expected.push_back({37, 0, 0, 0});
    expected.push_back({41, 0, 0, 0});
    for (uint8_t i = 0; i < 64; ++i) {
        expected.push_back({23, 0, i, 0});
    }
    EXPECT_EQ(Log(), expected);
    // The log shows only what was asked for; this shows that the write really reached the
    // indicator's memory.
    EXPECT_EQ(device.GetIndicatorMemory(), image);

    EXPECT_EQ(view.type, QStringLiteral("AT15"));
    EXPECT_EQ(view.statuses,
              (QStringList{"  ", "Формирование массива", "Передача массива", "Запись массива",
                           "Чтение ПЗУ", "Верификация данных", "Завершено"}));
    EXPECT_EQ(view.color, clGreen);
    EXPECT_EQ(view.highest, ProgrammingProgressSteps);
    EXPECT_FALSE(view.progressVisible);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Завершено."));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Завершено успешно"));
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    // Four pauses of a second between the phases (besides the line's own settling), during
    // which the windows kept painting.
    EXPECT_GE(clock.pausedMs, 4000);
    // A hundred polls for each paused second means the windows get a turn about every 10 ms.
    EXPECT_GE(op.eventPolls, 4 * 100);
}

// The two type numbers are written one after the other, not added or combined: 12 and 0 give
// AT120. A count of 1 is below the minimum of 2, so the run is refused before any transfer.
TEST_F(ProgramIndicatorTest, TypeNumbersAreJoinedInDecimal) {
    device.SetIndicatorType(12, 0);
    Prepare();
    entries.elementCount = QStringLiteral("1"); // stops right after the type is shown
    Run();
    EXPECT_EQ(view.type, QStringLiteral("AT120"));
}

// Command 40 finds no indicator, so the type is not requested with 70 and the entries are never
// judged. The blank status remains the only one, as no phase has begun.
TEST_F(ProgramIndicatorTest, NoIndicatorStopsBeforeAnythingIsSent) {
    device.SetIndicatorConnected(false);
    Prepare();
    EXPECT_EQ(Run(), ProgrammingResult::Stopped);
    EXPECT_EQ(Commands(), (std::vector<int>{40}));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Индикатор не подключен."));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(view.statuses, QStringList{"  "});
}

// The type request 70 still goes out before the refusal, but no store request 22 follows, so the
// memory remains all zeros.
TEST_F(ProgramIndicatorTest, EntriesAreCheckedAfterTheIndicatorIsFound) {
    Prepare();
    entries.elementThickness = QStringLiteral("301");
    EXPECT_EQ(Run(), ProgrammingResult::Stopped);
    EXPECT_EQ(Commands(), (std::vector<int>{40, 70}));
    EXPECT_EQ(MessageTexts(), QStringList{"Не введена или неверная толщина ИЭ ИКП"});
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(device.GetIndicatorMemory(), IndicatorImage{});
}

TEST_F(ProgramIndicatorTest, EachDifferingByteIsReportedAndTheRunGoesOn) {
    // Byte 5 of the image is 0 but reads back as FF, which gives exactly one difference. All 64
    // bytes are still read, since a mismatch is reported without ending the loop.
    device.SetIndicatorStuckByte(5, 0xFF);
    Prepare();
    EXPECT_EQ(Run(), ProgrammingResult::Mismatched);

    EXPECT_EQ(Count(23), 64);
    ASSERT_EQ(op.messages.size(), 1u); // no success message
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Обнаружена ошибка $Адр. 5    00<>FF"));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(view.color, clRed);
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Обнаружена ошибка")));
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Завершено"));
    // The bar started again from 0 at the difference: index 5 and the 58 after it.
    EXPECT_EQ(view.progress, 59);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Завершено."));
}

// The address is decimal, while the bytes are two upper-case hex digits: first the one sent, then
// the one read back. So 63 stays 63, and 0x0A keeps its leading zero.
TEST(ProgrammingTexts, VerificationMessage) {
    EXPECT_EQ(VerificationMismatchText(5, 0x00, 0xFF),
              QStringLiteral("Обнаружена ошибка $Адр. 5    00<>FF"));
    EXPECT_EQ(VerificationMismatchText(63, 0x0A, 0xC8),
              QStringLiteral("Обнаружена ошибка $Адр. 63    0A<>C8"));
}

TEST_F(ProgramIndicatorTest, ALinkFailureStopsTheRunWhereItHappens) {
    Prepare();
    // The analyzer falls silent at the tenth byte of the transfer.
    int stores = 0;
    device.SetRequestListener([&](const Request& request, size_t) {
        if (request[0] == 22 && ++stores == 9) {
            device.SetNoReply(true);
        }
    });
    EXPECT_EQ(Run(), ProgrammingResult::Stopped);
    device.SetRequestListener(nullptr);

    EXPECT_EQ(Count(22), 10);
    EXPECT_EQ(Count(37), 0);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(session.link.LinkError(), 0); // shown, and so cleared
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Передача массива"));
}

TEST_F(ProgrammingTest, ProgrammingModeOnAndOff) {
    const struct {
        const char* name;
        bool oldFirmware;
        bool on;
        std::vector<Request> expected;
    } cases[] = {
        {"newer, on", false, true, {{60, 0, 0, 0}, {69, 2, 0, 0}, {38, 0, 0, 0}}},
        {"newer, off", false, false, {{60, 0, 0, 0}, {69, 2, 0, 0}, {39, 0, 0, 0}}},
        {"older, on", true, true, {{60, 0, 0, 0}, {38, 0, 0, 0}}},
        {"older, off", true, false, {{60, 0, 0, 0}, {39, 0, 0, 0}}},
    };
    Connect();
    for (const auto& c : cases) {
        device.SetOldFirmware(c.oldFirmware);
        device.ClearLog();
        SwitchIndicatorProgrammingMode(session.ForProgramming(), c.on);
        EXPECT_EQ(Log(), c.expected) << c.name;
        EXPECT_EQ(device.ProgrammingMode(), c.on) << c.name;
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ProgrammingTest, CheckTellsWhetherAnIndicatorIsPlugged) {
    Connect();
    RecordingProgrammingView view;
    CheckIndicatorConnection(session.ForProgramming(), view);
    EXPECT_EQ(Commands(), (std::vector<int>{40, 70}));
    EXPECT_EQ(view.type, QStringLiteral("AT15"));

    device.SetIndicatorConnected(false);
    device.ClearLog();
    view.type.clear();
    CheckIndicatorConnection(session.ForProgramming(), view);
    EXPECT_EQ(Commands(), (std::vector<int>{40}));
    EXPECT_TRUE(view.type.isEmpty());

    EXPECT_EQ(MessageTexts(), (QStringList{"Индикатор подключен.", "Индикатор не подключен."}));
    // Both are answers to a question, not warnings.
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(op.messages[1].type, DialogType::Information);
}

TEST_F(ProgrammingTest, NoAnalyzerIsShownOnceAndNothingMoreHappens) {
    server.reset(); // the analyzer's port is gone
    RecordingProgrammingView view;
    ProgramIndicator(session.ForProgramming(), view, {"9", "100", "1", "200", true});
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(view.statuses, QStringList{"  "});
}

TEST_F(ProgrammingTest, AccessCodeMustMatchExactly) {
    const AccessCodeStore store(session.paths.AccessCodesPath);
    // No code set: every answer is wrong.
    op.type(QStringLiteral("1234567"));
    EXPECT_FALSE(AskProgrammingAccessCode(session.ForProgramming()));

    ASSERT_TRUE(store.Set(AccessCode::Programming, QStringLiteral("1234567"), nullptr));
    op.type(QStringLiteral("1234567 "));
    EXPECT_FALSE(AskProgrammingAccessCode(session.ForProgramming()));
    op.type(std::nullopt); // cancelled
    EXPECT_FALSE(AskProgrammingAccessCode(session.ForProgramming()));
    op.type(QStringLiteral("1234567"));
    EXPECT_TRUE(AskProgrammingAccessCode(session.ForProgramming()));

    EXPECT_EQ(op.prompts.first(),
              QStringLiteral("Ввод пароля|Пароль для входа в режим программирования:"));
    EXPECT_TRUE(op.messages.empty()); // a wrong code is met with silence
}

// Uses the real clock, so only lower bounds are checked: a busy machine may stretch the pause, but
// it must not end early. Six polls in 60 ms is the same rate of one per 10 ms that the programming
// run is held to.
TEST(ResponsivePause, HandlesEventsWhileItWaitsAtRealSpeed) {
    ScriptedOperator op;
    SystemClock clock;
    QElapsedTimer timer;
    timer.start();
    PauseResponsively(clock, op, 60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_GE(op.eventPolls, 6);
}

} // namespace
} // namespace analyzer::test
