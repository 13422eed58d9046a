// "Удалить данные из памяти анализатора" against the simulated analyzer.
#include "service/memory_clear.h"

#include "service_fixture.h"

namespace analyzer {
namespace {

using test::Request;
using test::SampleRecord;

// Page 17 gets data because it is made to fail later, and 16 and 18 because they are its
// neighbours; 0 and 499 are the two ends. The snapshot is taken after all the writing, and Connect
// comes last so that the log starts empty.
class MemoryClearTest : public test::ServiceTest {
protected:
    void SetUp() override {
        std::vector<std::pair<int, RecordPage>> pages;
        for (int p : {0, 1, 16, 17, 18, 250, 499}) {
            pages.emplace_back(p, PageFromRecord(SampleRecord(static_cast<uint32_t>(1000 + p))));
        }
        StorePages(pages);
        Poke(32757, {0x01, 0x11, 0x70}); // the service area must survive
        before = device.Memory();
        Connect();
    }

    // Pages are 64 bytes long, so page 17 is bytes 1088 to 1151, and the 500 pages end at 32000,
    // where the service area begins. Both iterators must come from the one local copy of the
    // memory.
    bool PageIsClear(int page) const {
        const auto memory = device.Memory();
        return std::all_of(memory.begin() + page * 64, memory.begin() + page * 64 + 64,
                           [](uint8_t b) { return b == 0; });
    }
    // One command 14 per page, both ends included, with the page number high byte first: page 499
    // is {14, 1, 243, 0}. Pages above 255 are what puts the high byte to use.
    std::vector<Request> ClearRequests(int first, int last) const {
        std::vector<Request> requests;
        for (int p = first; p <= last; ++p) {
            requests.push_back({14, static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 0});
        }
        return requests;
    }

    std::array<uint8_t, 32768> before{};
};

TEST_F(MemoryClearTest, DecliningEitherQuestionTouchesNothing) {
    op.progressPosition = 40;
    op.answer(DialogResult::No);
    ClearAnalyzerMemory(session.ForService());
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Очистка памяти анализатора! Вы уверены?")});
    EXPECT_EQ(op.messages[0].type, DialogType::Confirmation);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::OkNoCancel);

    op.progressPosition = 40;
    op.answer(DialogResult::Ok);
    op.answer(DialogResult::Cancel);
    ClearAnalyzerMemory(session.ForService());
    EXPECT_EQ(op.progressPosition, 40u);
    EXPECT_EQ(MessageTexts().last(),
              QStringLiteral("Память анализатора будет очищена! Вы абсолютно уверены ?!"));

    EXPECT_TRUE(device.RequestLog().empty());
    EXPECT_EQ(device.Memory(), before);
    EXPECT_TRUE(op.statuses.isEmpty());
}

TEST_F(MemoryClearTest, ACompleteRunClearsEveryPageThenResetsTheBookkeeping) {
    op.answer(DialogResult::Ok);
    op.answer(DialogResult::Ok);
    ClearAnalyzerMemory(session.ForService());

    std::vector<Request> expected = ClearRequests(0, 499);
    expected.push_back({60, 0, 0, 0});
    expected.push_back({63, 0, 0, 0});
    EXPECT_EQ(device.RequestLog(), expected);
    for (int p = 0; p < 500; ++p) {
        ASSERT_TRUE(PageIsClear(p)) << p;
    }
    const auto after = device.Memory();
    EXPECT_TRUE(std::equal(after.begin() + 32000, after.begin() + 32250, before.begin() + 32000));
    EXPECT_EQ(after[32750] * 256 + after[32751], 0); // active count reset by 63
    EXPECT_EQ(after[32250], 0);
    EXPECT_EQ(after[32757], 0x01); // serial number kept

    EXPECT_EQ(op.statuses.first(), QStringLiteral("Очистка памяти."));
    EXPECT_EQ(op.statuses[1], QStringLiteral("Нулевая страница очищена."));
    EXPECT_EQ(op.statuses[2], QStringLiteral("1 страница очищена."));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("499 страница очищена.")));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Очистка памяти завершена."));
    EXPECT_EQ(op.progressMax, 499u);
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(session.link.Progress(), ProgressMode::Ticks);
    EXPECT_EQ(op.messages.size(), 2u); // the two questions, nothing else
}

TEST_F(MemoryClearTest, OldCommandSetGetsNoBookkeepingReset) {
    device.SetOldFirmware(true);
    op.answer(DialogResult::Ok);
    op.answer(DialogResult::Ok);
    ClearAnalyzerMemory(session.ForService());
    EXPECT_EQ(Count(14), 500);
    EXPECT_EQ(Count(60), 1);
    EXPECT_EQ(Count(63), 0);
    EXPECT_EQ(op.messages.size(), 2u);
}

TEST_F(MemoryClearTest, StopsAtTheFirstPageNotCleared) {
    struct Case {
        int page;
        const char* message;
        const char* lastStatus;
    };
    const Case cases[] = {
        {0, "Нулевая страница не очищена. Ошибка!", "Очистка памяти."},
        {17, "Страница 17 не очищена. Ошибка!", "16 страница очищена."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        device.SetMemory(before);
        device.ClearLog();
        op.messages.clear();
        op.statuses.clear();
        device.SetPageWillNotClear(c.page);
        op.answer(DialogResult::Ok);
        op.answer(DialogResult::Ok);
        ClearAnalyzerMemory(session.ForService());

        EXPECT_EQ(device.RequestLog(), ClearRequests(0, c.page));
        ASSERT_EQ(op.messages.size(), 3u);
        EXPECT_EQ(op.messages[2].text, QString::fromUtf8(c.message));
        EXPECT_EQ(op.messages[2].type, DialogType::Error);
        EXPECT_EQ(op.statuses.last(), QString::fromUtf8(c.lastStatus));
        for (int p = 0; p < c.page; ++p) {
            EXPECT_TRUE(PageIsClear(p)) << p;
        }
        EXPECT_FALSE(PageIsClear(c.page));
        EXPECT_FALSE(PageIsClear(18));
    }
}

TEST_F(MemoryClearTest, LinkErrorsAndUnknownCommand) {
    // No reply at page 0: the error is shown and the status says so.
    device.SetSilentTo({14});
    op.answer(DialogResult::Ok);
    op.answer(DialogResult::Ok);
    ClearAnalyzerMemory(session.ForService());
    ASSERT_EQ(op.messages.size(), 3u);
    EXPECT_EQ(op.messages[2].code, QStringLiteral("6"));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Ошибка!"));
    EXPECT_EQ(Count(14), 1);
    EXPECT_EQ(session.link.LinkError(), 0);

    // An analyzer that does not know the command.
    device.SetSilentTo({});
    device.SetNotRecognised({14});
    device.ClearLog();
    op.messages.clear();
    op.answer(DialogResult::Ok);
    op.answer(DialogResult::Ok);
    ClearAnalyzerMemory(session.ForService());
    EXPECT_EQ(MessageTexts().last(), QStringLiteral("Команда анализатором не опознана!"));
    EXPECT_EQ(Sent({14}), ClearRequests(0, 0));
}

} // namespace
} // namespace analyzer
