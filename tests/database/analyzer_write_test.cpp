#include "database/analyzer_write.h"

#include "analyzer_fixture.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::AnalyzerFixture;
using test::Request;
using test::SampleRecord;

class WriteRecordTest : public ::testing::Test, public AnalyzerFixture {
protected:
    void SetUp() override {
        record = SampleRecord(4242, 11, 3);
        record.SetInfoTextBytes("остаётся в базе");
        record.PipeWall = 6.0;
        session.database.IndicatorBase[12] = record;
        // The write takes its row from here, so it must be set before the call.
        session.database.SelectedRow = 12;
    }
    // Pages 0..count-1 hold other indicators.
    void UsePages(int count) {
        std::vector<std::pair<int, RecordPage>> pages;
        for (int p = 0; p < count; ++p) {
            // The numbers start at 100 and with 500 pages reach 599, so the search never meets
            // 4242 here.
            pages.emplace_back(p, PageFromRecord(SampleRecord(static_cast<uint32_t>(100 + p))));
        }
        StorePages(pages);
    }
    // The transfer expected for the record: command 22, the position in the buffer and the byte,
    // from 0 to 63 in order.
    std::vector<Request> TransferRequests() const {
        std::vector<Request> expected;
        const RecordPage page = PageFromRecord(record);
        for (int i = 0; i < 64; ++i) {
            expected.push_back({22, 0, static_cast<uint8_t>(i), page[static_cast<size_t>(i)]});
        }
        return expected;
    }
    IndicatorRecord record;
};

TEST_F(WriteRecordTest, ExistingPageIsRewrittenAfterOk) {
    UsePages(30);
    StorePages({{17, PageFromRecord(SampleRecord(4242, 11, 1))}});
    const int activeBefore = device.Memory()[32751];
    op.answer(DialogResult::Ok); // the information
    op.answer(DialogResult::Ok); // the question
    WriteSelectedRecordToAnalyzer(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Данные ИКП с указанным номером уже имеются в анализаторе."));
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(op.messages[1].text, QStringLiteral("Вы хотите обновить данные?"));
    EXPECT_EQ(op.messages[1].type, DialogType::Confirmation);
    EXPECT_EQ(op.messages[1].buttons, DialogButtons::OkNoCancel);

    EXPECT_EQ(Count(29), 18); // pages 0 to 17
    EXPECT_EQ(Sent({22}), TransferRequests());
    EXPECT_EQ(Sent({24}), (std::vector<Request>{{24, 0, 17, 0}}));
    EXPECT_EQ(Count(62) + Count(65), 0);
    EXPECT_EQ(PageAt(17), PageFromRecord(record));
    EXPECT_EQ(device.Memory()[32751], activeBefore);
    EXPECT_EQ(session.database.IndicatorBase[12], record); // the table is not changed
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Обновление страницы № 17")));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Завершено"));
}

TEST_F(WriteRecordTest, ExistingPageIsKeptUnlessOk) {
    StorePages({{17, PageFromRecord(SampleRecord(4242, 11, 1))}});
    for (int answer : {DialogResult::No, DialogResult::Cancel, DialogResult::None}) {
        device.ClearLog();
        op.answer(DialogResult::Ok);
        op.answer(answer);
        WriteSelectedRecordToAnalyzer(session.ForDatabase());
        EXPECT_EQ(Count(22) + Count(24) + Count(62) + Count(65), 0);
        EXPECT_EQ(PageAt(17), PageFromRecord(SampleRecord(4242, 11, 1)));
    }
}

TEST_F(WriteRecordTest, NewRecordGoesToTheFirstFreePageAndIsCounted) {
    UsePages(5);
    WriteSelectedRecordToAnalyzer(session.ForDatabase());
    EXPECT_TRUE(op.messages.empty());
    const auto walk = Sent({29});
    ASSERT_EQ(walk.size(), 500u + 6u); // the search, then the free page search to page 5
    EXPECT_EQ(walk[499], (Request{29, 1, 243, 0}));
    EXPECT_EQ(walk[505], (Request{29, 0, 5, 0}));
    EXPECT_EQ(Sent({22}), TransferRequests());
    EXPECT_EQ(Sent({24, 62, 65}),
              (std::vector<Request>{{24, 0, 5, 0}, {62, 0, 0, 0}, {65, 0, 5, 1}}));
    EXPECT_EQ(PageAt(5), PageFromRecord(record));
    EXPECT_EQ(device.Memory()[32250 + 5], 1);
    EXPECT_EQ(device.Memory()[32751], 6);
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Найдена свободная страница № 5")));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Проверена запись: 499")));
    EXPECT_EQ(op.progressMax, 63u);
}

TEST_F(WriteRecordTest, OldCommandSetGetsOnlyTheTransferAndTheStore) {
    device.SetOldFirmware(true);
    UsePages(2);
    WriteSelectedRecordToAnalyzer(session.ForDatabase());
    EXPECT_EQ(Sent({24, 62, 65}), (std::vector<Request>{{24, 0, 2, 0}}));
    EXPECT_EQ(Sent({22}), TransferRequests());
    EXPECT_EQ(PageAt(2), PageFromRecord(record));
}

TEST_F(WriteRecordTest, NoFreePage) {
    UsePages(500);
    WriteSelectedRecordToAnalyzer(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Свободного места в анализаторе нет!"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(Count(29), 1000);
    EXPECT_EQ(Count(22), 0);
}

TEST_F(WriteRecordTest, FailureWhileFillingTheBufferStoresNothing) {
    UsePages(1);
    int transferred = 0;
    device.SetRequestListener([&](const Request& r, size_t) {
        if (r[0] == 22 && ++transferred == 10) {
            device.SetNoReply(true);
        }
    });
    WriteSelectedRecordToAnalyzer(session.ForDatabase());
    device.SetRequestListener({});
    EXPECT_EQ(Count(24), 0);
    EXPECT_EQ(PageAt(1), RecordPage{});
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(session.link.LinkError(), 0);
}

} // namespace
} // namespace analyzer
