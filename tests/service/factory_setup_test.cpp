// The factory set-up and the service access code, against the simulated analyzer.
#include "service/factory_setup.h"

#include "app/access_codes.h"
#include "service/service_access.h"
#include "service_fixture.h"

namespace analyzer {
namespace {

using test::Request;

// The progress window and the chip type question, recorded.
class RecordingSetupView final : public FactorySetupView {
public:
    void ShowChipTypeStep(bool shown) override { chipStepShown = shown; }
    // The refusal test runs the set-up four times on one view, and its tick counts hold only
    // because each run empties the list first. Without that, the second case would find 2 + 3 = 5
    // ticks instead of 3.
    void ClearSteps() override { ticked.clear(); }
    // Samples the flag at the moment the window opens, because by the time a test can look, the
    // run is over and the flag is down again. With no flag attached the sample is false.
    void ShowProgress() override {
        shown = true;
        runningWhenShown = running != nullptr && *running;
    }
    void TickStep(FactoryStep step) override { ticked.push_back(step); }
    void RepaintProgress() override {}
    void HideProgress() override { shown = false; }
    QString ChooseChipType() override {
        ++chipQuestions;
        return chipType;
    }

    // Borrowed from the session, not owned; SetUp attaches it before a test can start a run.
    const bool* running = nullptr;
    bool chipStepShown = false;
    bool shown = false;
    bool runningWhenShown = false;
    // Kept in the order of the calls, so a comparison checks the sequence and not just which steps
    // were ticked.
    std::vector<FactoryStep> ticked;
    QString chipType = QStringLiteral("FM24256");
    int chipQuestions = 0;
};

// The set-up takes its answers from a queue as it asks, so a test first queues them in the order
// of the questions, then calls RunFactorySetup, and afterwards compares the request log, the
// analyzer's memory, the recorded view and the settings.
class FactorySetupTest : public test::ServiceTest {
protected:
    void SetUp() override {
        view.running = &session.service.FactorySetupRunning;
        // A fixed start makes the outcome readable: 70001 after a finished run, still 70000 after
        // one that broke off.
        session.settings.NextAnalyzerNumber = 70000;
        Connect();
    }

    // The operator's answers of a whole run.
    void Answer(const QString& serial, const QString& reference, const QString& frequency) {
        op.type(serial);
        op.type(reference);
        op.type(frequency);
    }

    // The signature is written byte by byte, one command 21 per character, with the address high
    // byte first. The loop runs one past the end of the text because a closing zero is written
    // too. A two-character text gives {21, 125, 0, first}, {21, 125, 1, second} and {21, 125, 2,
    // 0}, since 32000 is 125 × 256.
    std::vector<Request> SignatureRequests(const QByteArray& text) const {
        std::vector<Request> requests;
        for (int i = 0; i <= text.size(); ++i) {
            const int address = 32000 + i;
            requests.push_back({21, static_cast<uint8_t>(address >> 8),
                                static_cast<uint8_t>(address),
                                static_cast<uint8_t>(i < text.size() ? text[i] : 0)});
        }
        return requests;
    }
    // Reads up to the first zero byte, so it relies on the closing zero that SignatureRequests
    // expects. The local copy of the memory has to live until QByteArray has taken its own copy of
    // the text.
    QByteArray SignatureInMemory() const {
        const auto memory = device.Memory();
        return QByteArray(reinterpret_cast<const char*>(memory.data()) + 32000);
    }

    RecordingSetupView view;
};

TEST_F(FactorySetupTest, TheWholeSequenceBringsTheAnalyzerIntoService) {
    device.SetFirmwareVersion(15, 3, 24);
    Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32770"));
    RunFactorySetup(session.ForService(), view);

    const QByteArray signature = SignatureText(QStringLiteral("15.03.24"));
    std::vector<Request> expected{{60, 0, 0, 0}, {72, 0, 102, 0}, {60, 0, 0, 0}};
    for (const Request& r : SignatureRequests(signature)) {
        expected.push_back(r);
    }
    for (const Request& r : std::vector<Request>{{33, 0x01, 0x11, 0x70},
                                                 {46, 24, 5, 14},
                                                 {25, 0, 0x13, 0x88},
                                                 {8, 0, 0x14, 0x99},
                                                 {13, 0x32, 0x00, 0xC8},
                                                 {42, 0, 0, 0},
                                                 {44, 0, 0, 1},
                                                 {10, 24, 5, 14},
                                                 {9, 10, 20, 30},
                                                 {72, 0, 102, 0},
                                                 {34, 0, 0, 0},
                                                 {26, 0, 0, 0},
                                                 {12, 0, 0, 0},
                                                 {11, 0, 0, 0}}) {
        expected.push_back(r);
    }
    EXPECT_EQ(device.RequestLog(), expected);
    EXPECT_EQ(SignatureInMemory(), signature);

    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Установка выходных данных завершена.")});
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(session.settings.NextAnalyzerNumber, 70001);
    EXPECT_TRUE(view.chipStepShown);
    EXPECT_TRUE(view.runningWhenShown);
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(session.service.FactorySetupRunning);
    EXPECT_EQ(view.ticked,
              (std::vector<FactoryStep>{FactoryStep::SerialNumber, FactoryStep::ManufactureDate,
                                        FactoryStep::ReferenceVoltage, FactoryStep::ClockCorrection,
                                        FactoryStep::VirtualSpeedOff, FactoryStep::ClockDisplayOn,
                                        FactoryStep::Clock, FactoryStep::ChipType}));
    EXPECT_EQ(view.chipQuestions, 1);
    EXPECT_EQ(
        op.prompts,
        (QStringList{
            QStringLiteral("Запись номера анализатора.|Введите номер анализатора. Рекомендуем:"),
            QStringLiteral("Установка значения опорного напряжения|Введите в мВ:"),
            QStringLiteral("Установка времени коррекции.|Введите частоту генератора "
                           "DS1306 в герцах:")}));
    EXPECT_EQ(op.statuses.filter(QStringLiteral("коррекции")).last(),
              QStringLiteral("Время коррекции установлено 5273 мс  3277000"));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Режим виртуализации отменен")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Индикация параметров установлена")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Тип ПЗУ анализатора установлен.")));
    EXPECT_EQ(std::count(clock.pauseLengths.begin(), clock.pauseLengths.end(), 1000), 9);

    // What the analyzer now holds.
    EXPECT_EQ(device.SerialNumber(), 70000u);
    EXPECT_EQ(device.ClockTime(), Now);
    const auto memory = device.Memory();
    EXPECT_EQ(memory[32752], 14); // made today: day, month, year
    EXPECT_EQ(memory[32753], 5);
    EXPECT_EQ(memory[32754], 24);
    EXPECT_EQ(memory[32756], 0); // no virtual speed
    EXPECT_EQ(memory[32755], 1); // clock chip display on
    EXPECT_EQ(memory[32249], 0); // FM24256: no write delay
}

// The signature takes some seconds before the first question: the status says so from the first
// moment, and it stands while every byte of it goes.
TEST_F(FactorySetupTest, TheStatusTellsOfTheSignatureFromTheStart) {
    std::vector<size_t> requestsAtStatus;
    op.onStatus = [&](const QString&) {
        requestsAtStatus.push_back(device.RequestLog().size());
    };
    op.type(std::nullopt); // no serial number: the run ends after the signature
    RunFactorySetup(session.ForService(), view);
    ASSERT_GE(op.statuses.size(), 2);
    EXPECT_EQ(op.statuses[0], QStringLiteral("Запись сигнатуры в память анализатора."));
    EXPECT_EQ(requestsAtStatus[0], 0u); // before anything is sent
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Запись сигнатуры в память анализатора."));
    EXPECT_EQ(requestsAtStatus.back(), 3u); // and again before the first byte: after 60, 72, 60
    EXPECT_GE(op.repaints, 2);
    EXPECT_EQ(Count(21), SignatureText(QStringLiteral("15.03.24")).size() + 1);
}

TEST_F(FactorySetupTest, OldCommandSetGetsTheShortSignatureAndNoChipType) {
    device.SetOldFirmware(true);
    Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32768"));
    RunFactorySetup(session.ForService(), view);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Установка выходных данных завершена.")});
    EXPECT_EQ(SignatureInMemory(), QByteArray("Originally written by ") + SignatureAuthor);
    EXPECT_EQ(Sent({21}), SignatureRequests(SignatureText(std::nullopt)));
    EXPECT_EQ(Count(72), 0);
    EXPECT_EQ(Count(60), 1);
    EXPECT_FALSE(view.chipStepShown);
    EXPECT_EQ(view.chipQuestions, 0);
    EXPECT_EQ(view.ticked.size(), 7u);
    EXPECT_EQ(session.settings.NextAnalyzerNumber, 70001);
}

TEST_F(FactorySetupTest, OtherChipsNeedTheWriteDelay) {
    for (const char* chip : {"AT24256", "M24256"}) {
        SCOPED_TRACE(chip);
        device.ClearLog();
        op.messages.clear();
        view.chipType = QString::fromLatin1(chip);
        Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32768"));
        RunFactorySetup(session.ForService(), view);
        const auto chipCommands = Sent({72});
        ASSERT_EQ(chipCommands.size(), 2u);
        EXPECT_EQ(chipCommands[1], (Request{72, 0, 0, 0}));
        EXPECT_EQ(device.Memory()[32249], 1);
        EXPECT_EQ(MessageTexts().last(), QStringLiteral("Установка выходных данных завершена."));
    }
}

TEST_F(FactorySetupTest, ExtremeFrequencyIsSentAndReadBack) {
    Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32760"));
    RunFactorySetup(session.ForService(), view);
    EXPECT_EQ(Sent({8, 13}), (std::vector<Request>{{8, 0, 0xAD, 0x9A}, {13, 0x31, 0xFC, 0xE0}}));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Установка выходных данных завершена.")});
}

TEST_F(FactorySetupTest, CancelAtTheSerialNumberLeavesTheSignatureAndTheWindow) {
    op.type(std::nullopt);
    RunFactorySetup(session.ForService(), view);
    EXPECT_EQ(SignatureInMemory(), SignatureText(QStringLiteral("15.03.24")));
    EXPECT_EQ(Count(33), 0);
    EXPECT_TRUE(view.ticked.empty());
    EXPECT_TRUE(view.shown); // until its button or the timer takes it away
    EXPECT_FALSE(session.service.FactorySetupRunning);
    EXPECT_TRUE(FactoryProgressShouldHide(session.ForService(), true));
    EXPECT_FALSE(FactoryProgressShouldHide(session.ForService(), false));
    EXPECT_EQ(session.settings.NextAnalyzerNumber, 70000);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(FactorySetupTest, RefusalsEndTheSequence) {
    struct Case {
        const char* reference;
        const char* frequency; // nullptr: not asked
        const char* warning;
        size_t ticks;
    };
    const Case cases[] = {
        {"4400", nullptr, "Неверное значение опорного!  4400.00", 2},
        {"5000", "32755", "Неверное значение частоты! 32755.00", 3},
        {"5000", "32780.01", "Неверное значение частоты! 32780.01", 3},
        {"5000", "abc", "Неверное значение частоты!     0.00", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        op.messages.clear();
        device.ClearLog();
        op.type(QStringLiteral("70000"));
        op.type(QString::fromLatin1(c.reference));
        if (c.frequency != nullptr) {
            op.type(QString::fromLatin1(c.frequency));
        }
        RunFactorySetup(session.ForService(), view);
        EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf8(c.warning)});
        EXPECT_EQ(view.ticked.size(), c.ticks);
        EXPECT_EQ(Count(42), 0);
        EXPECT_FALSE(session.service.FactorySetupRunning);
        EXPECT_EQ(session.settings.NextAnalyzerNumber, 70000);
        EXPECT_TRUE(op.scriptUsedUp());
    }
}

TEST_F(FactorySetupTest, ReadBackMismatchesAreCaught) {
    struct Case {
        int command;
        const char* message;
    };
    const Case cases[] = {
        {34, "Ошибка серийного номера!"},
        {26, "Ошибка опорного напряжения!"},
        {12, "Ошибка частоты!"},
        {11, "Ошибка константы коррекции!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        op.messages.clear();
        device.SetMisreportedRead(c.command);
        Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32770"));
        RunFactorySetup(session.ForService(), view);
        ASSERT_EQ(op.messages.size(), 1u);
        EXPECT_EQ(op.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(op.messages[0].type, DialogType::Error);
        EXPECT_EQ(session.settings.NextAnalyzerNumber, 70000);
        EXPECT_TRUE(view.shown);
        EXPECT_FALSE(session.service.FactorySetupRunning);
    }
}

TEST_F(FactorySetupTest, UnknownModeCommandEndsTheSequence) {
    device.SetNotRecognised({44});
    Answer(QStringLiteral("70000"), QStringLiteral("5000"), QStringLiteral("32768"));
    RunFactorySetup(session.ForService(), view);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Команда анализатором не опознана!")});
    EXPECT_EQ(view.ticked.size(), 5u);
    EXPECT_EQ(Count(10), 0);
}

TEST_F(FactorySetupTest, OnlyTheRightCodeGrantsAccess) {
    ASSERT_TRUE(AccessCodeStore(session.paths.AccessCodesPath)
                    .Set(AccessCode::Service, QStringLiteral("4815162"), nullptr));
    for (const char* wrong : {"1234567", "4815162 "}) {
        op.type(QString::fromLatin1(wrong));
        AskServiceAccessCode(session.ForService());
        EXPECT_FALSE(session.service.ServiceAccessGranted) << wrong;
    }
    op.type(std::nullopt);
    AskServiceAccessCode(session.ForService());
    EXPECT_FALSE(session.service.ServiceAccessGranted);
    op.type(QStringLiteral("4815162"));
    AskServiceAccessCode(session.ForService());
    EXPECT_TRUE(session.service.ServiceAccessGranted);
    // A wrong code later takes nothing back.
    op.type(QStringLiteral("0000000"));
    AskServiceAccessCode(session.ForService());
    EXPECT_TRUE(session.service.ServiceAccessGranted);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(op.prompts.first(),
              QStringLiteral("Ввод пароля|Пароль для входа в режим программирования"));
}

TEST_F(FactorySetupTest, NoCodeSetMakesEveryAnswerWrong) {
    for (const char* answer : {"", "0000000", "4815162"}) {
        op.type(QString::fromLatin1(answer));
        AskServiceAccessCode(session.ForService());
    }
    EXPECT_FALSE(session.service.ServiceAccessGranted);
    EXPECT_TRUE(op.messages.empty());
}

} // namespace
} // namespace analyzer
