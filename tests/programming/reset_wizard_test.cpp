// The reset wizard's actions against the simulated analyzer: which commands each step sends,
// and what the indicator holds afterwards.
#include "programming_fixture.h"

namespace analyzer::test {
namespace {

// An indicator initialised in the field (its initialisation date in bytes 0..2) whose elements
// have not corroded yet.
IndicatorImage InitialisedIndicator() {
    IndicatorImage image{};
    image[0] = 24;
    image[1] = 4;
    image[2] = 17;
    // Sixteen bytes that fill 48 to 63. The first three are the number, high byte first: 0 * 65536
    // + 48 * 256 + 57 = 12345.
    const uint8_t identity[] = {0, 48, 57, 9, 0, 100, 24, 3, 5, 0, 200, 0, 100, 0, 0, 0};
    std::copy(std::begin(identity), std::end(identity), image.begin() + 48);
    return image;
}

IndicatorImage WithoutFieldRecord(IndicatorImage image) {
    // Clears bytes 0 to 47 and leaves the identity block from byte 48 on as it was, which is what
    // a successful reset must leave behind.
    std::fill(image.begin(), image.begin() + 48, uint8_t{0});
    return image;
}

class ResetWizardTest : public ProgrammingTest {
protected:
    void Step(int step) {
        state.step = step;
        RunResetStep(session.ForProgramming(), view, state);
    }
    // Steps 1 and 2 done: the analyzer in its programming mode, the log empty.
    void Prepare(const IndicatorImage& indicator) {
        device.SetIndicatorMemory(indicator);
        Connect();
        Step(1);
        Step(2);
        device.ClearLog();
        view = {};
        op.messages.clear();
    }

    ResetWizardState state;
    RecordingWizardView view;
};

TEST_F(ResetWizardTest, FirstAndLastStepSwitchTheProgrammingMode) {
    Connect();
    Step(1);
    EXPECT_TRUE(device.ProgrammingMode());
    Step(5);
    EXPECT_FALSE(device.ProgrammingMode());
    EXPECT_EQ(Log(), (std::vector<Request>{{38, 0, 0, 0}, {39, 0, 0, 0}}));
    EXPECT_TRUE(op.messages.empty());
    EXPECT_TRUE(view.statuses.isEmpty());
}

TEST_F(ResetWizardTest, StepTwoShowsTheIndicatorNumber) {
    device.SetIndicatorMemory(InitialisedIndicator());
    Connect();
    Step(1);
    device.ClearLog();
    Step(2);
    // The connection is checked first, then the indicator is copied into the buffer, and only the
    // three bytes of the number are fetched from there.
    EXPECT_EQ(Log(),
              (std::vector<Request>{
                  {40, 0, 0, 0}, {41, 0, 0, 0}, {23, 0, 48, 0}, {23, 0, 49, 0}, {23, 0, 50, 0}}));
    EXPECT_EQ(view.statuses, QStringList{"ИН ИКП = 12345"});
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ResetWizardTest, StepTwoWithoutIndicator) {
    device.SetIndicatorConnected(false);
    Connect();
    Step(2);
    // Without an indicator the step ends after the connection check; the buffer is neither loaded
    // nor read.
    EXPECT_EQ(Commands(), (std::vector<int>{40}));
    EXPECT_EQ(MessageTexts(), QStringList{"Индикатор не подключен."});
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_TRUE(view.statuses.isEmpty());
}

// Both generations of analyzers: the probe picks the commands, the field record is cleared, the
// identity block kept.
struct Generation {
    const char* name;
    bool oldFirmware;
    std::vector<int> writeBack; // after the probe
};

class ResetGenerations : public ResetWizardTest,
                         public ::testing::WithParamInterface<Generation> {};

// Runs the same reset on both command sets and expects the same memory, with only the commands
// after the probe differing.
TEST_P(ResetGenerations, CleanIndicatorIsReset) {
    const Generation g = GetParam();
    device.SetOldFirmware(g.oldFirmware);
    IndicatorImage indicator = InitialisedIndicator();
    Prepare(indicator);
    Step(3);

    EXPECT_EQ(device.GetIndicatorMemory(), WithoutFieldRecord(indicator));
    // A fresh copy of the indicator and all 64 of its bytes are read before the probe, and nothing
    // is stored until the command set is known.
    EXPECT_EQ(Commands(), Join({{41}, Repeat(23, 64), {49}, g.writeBack}));
    EXPECT_EQ(Sent({49}).front(), (Request{49, 0, 0, 0}));
    if (!g.oldFirmware) {
        // The buffer check sends each byte it expects.
        const auto checks = Sent({49});
        // Entry 0 is the probe, so the check of byte i is entry i + 1. Byte 10 gives {49, 0, 10,
        // 0} because it is cleared, and byte 50 gives {49, 0, 50, 57} because it is kept.
        for (uint8_t i = 0; i < 64; ++i) {
            EXPECT_EQ(checks[i + 1u],
                      (Request{49, 0, i, static_cast<uint8_t>(i >= 48 ? indicator[i] : 0)}));
        }
    }
    EXPECT_EQ(view.statuses.first(), QStringLiteral("Чтение данных ИКП"));
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Модификация данных")));
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Завершено"));
    EXPECT_EQ(view.progress, 0);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(state.corroded);
}

// The older set stores 64 bytes, writes them, copies the indicator back into the buffer and reads
// that. The newer set also checks the buffer before writing and afterwards reads the indicator
// directly, without a second 41.
INSTANTIATE_TEST_SUITE_P(
    BothGenerations, ResetGenerations,
    ::testing::Values(Generation{"older", true, Join({Repeat(22, 64), {37, 41}, Repeat(23, 64)})},
                      Generation{"newer", false,
                                 Join({Repeat(48, 64), Repeat(49, 64), {54}, Repeat(59, 64)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResetWizardTest, CorrodedIndicatorIsRefusedAndNothingWritten) {
    IndicatorImage indicator = InitialisedIndicator();
    // Byte 47 is the last one before the identity block, so the corrosion check has to reach the
    // very end of the field record.
    indicator[47] = 1;
    Prepare(indicator);
    Step(3);

    EXPECT_TRUE(state.corroded);
    // The refusal comes right after the read: not even the probe is sent.
    EXPECT_EQ(Commands(), Join({{41}, Repeat(23, 64)}));
    EXPECT_EQ(device.GetIndicatorMemory(), indicator);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("ИКП имеет скорродировавшие элементы индикации.$Сброс инициализации "
                             "невозможен.$Отключите ИКП от анализатора, анализатор - от ПК $и "
                             "выключите анализатор для отмены режима."));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);

    // The next "Ok" starts without the mark.
    Step(4);
    EXPECT_FALSE(state.corroded);
}

TEST_F(ResetWizardTest, StaleBufferOfAnotherIndicatorIsNeverWritten) {
    // Indicator A went through the wizard; B is plugged in and step 2 is skipped.
    Prepare(InitialisedIndicator());
    // The field record of B is already empty, so a correct reset leaves B unchanged. Writing the
    // buffer left from A would turn byte 50 from 58 back into 57.
    IndicatorImage other = WithoutFieldRecord(InitialisedIndicator());
    other[50] = 58; // number 12346
    device.SetIndicatorMemory(other);
    Step(3);
    EXPECT_EQ(device.GetIndicatorMemory(), other);
}

TEST_F(ResetWizardTest, FailedVerificationOnBothGenerations) {
    // The cell at index 20 stores its byte wrong: 0 is written, 1 read back.
    const struct {
        const char* name;
        bool oldFirmware;
        QString lastStatus; // the older set still ends "Завершено", the newer stops
        std::vector<int> afterWrite;
    } cases[] = {
        {"older", true, QStringLiteral("Завершено"), Join({{41}, Repeat(23, 21)})},
        {"newer", false, QStringLiteral("Проверка"), Repeat(59, 21)},
    };
    // Both cases share one device, operator and view. Prepare restores the memory and empties the
    // log, and the end of the loop clears what the view and the operator recorded.
    for (const auto& c : cases) {
        device.SetOldFirmware(c.oldFirmware);
        device.SetIndicatorWriteFault(20);
        Prepare(InitialisedIndicator());
        Step(3);
        // The byte expected comes first and the byte read back second.
        EXPECT_EQ(MessageTexts(), QStringList{"Обнаружена ошибка. 0  1"}) << c.name;
        EXPECT_EQ(op.messages[0].type, DialogType::Error) << c.name;
        EXPECT_EQ(view.statuses.last(), c.lastStatus) << c.name;
        EXPECT_EQ(view.progress, 0) << c.name;
        // The comparison stops at the difference.
        const auto commands = Commands();
        const int write = c.oldFirmware ? 37 : 54;
        // Finds the command that writes the indicator, so that the comparison below covers only
        // the requests sent after it.
        const auto at = std::find(commands.begin(), commands.end(), write);
        ASSERT_NE(at, commands.end()) << c.name;
        EXPECT_EQ(std::vector<int>(at + 1, commands.end()), c.afterWrite) << c.name;
        op.messages.clear();
        view = {};
    }
}

// The opposite of step 2: here a connected indicator is the error and a missing one is the wanted
// result.
TEST_F(ResetWizardTest, StepFourWantsTheIndicatorUnplugged) {
    Connect();
    Step(4);
    EXPECT_EQ(view.statuses, QStringList{"Подключен"});
    EXPECT_EQ(MessageTexts(), QStringList{"Индикатор подключен."});
    EXPECT_EQ(op.messages[0].type, DialogType::Error);

    device.SetIndicatorConnected(false);
    view = {};
    op.messages.clear();
    Step(4);
    EXPECT_EQ(view.statuses, QStringList{"Отключен"});
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ResetWizardTest, ALinkFailureStopsTheActionAndKeepsTheStatus) {
    Prepare(InitialisedIndicator());
    // The line goes silent only after steps 1 and 2, so the failure meets the first request of
    // step 3.
    device.SetNoReply(true);
    Step(3);
    EXPECT_EQ(Commands(), (std::vector<int>{41}));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    // No closing status follows: the text of the phase that failed stays in place.
    EXPECT_EQ(view.statuses, QStringList{"Чтение данных ИКП"});
    EXPECT_EQ(device.GetIndicatorMemory(), InitialisedIndicator());
}

TEST(ResetWizardTexts, MismatchMessage) {
    EXPECT_EQ(ResetMismatchText(7, 0), QStringLiteral("Обнаружена ошибка. 7  0"));
}

TEST(ResetWizardSteps, NavigationStopsAtBothEnds) {
    ResetWizardState state;
    EXPECT_FALSE(state.CanGoBack());
    EXPECT_TRUE(state.CanGoForward());
    state.Back();
    EXPECT_EQ(state.step, 1);
    // Four moves lead from step 1 to step 5; the last two must change nothing.
    for (int i = 0; i < 6; ++i) {
        state.Forward();
    }
    EXPECT_EQ(state.step, 5);
    EXPECT_TRUE(state.CanGoBack());
    EXPECT_FALSE(state.CanGoForward());
}

} // namespace
} // namespace analyzer::test
