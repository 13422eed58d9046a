// The protocol functions against the simulator: the request each one puts on the line (in
// literal bytes, so that a mistake in a shared command name or address still shows) and the
// value it makes of the reply.
#include "link/protocol_identity.h"
#include "link/protocol_records.h"

#include "link_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace analyzer::test {
namespace {

using Request = std::array<uint8_t, 4>;

class ProtocolTest : public ::testing::Test, protected LinkRig<> {
protected:
    ProtocolTest() {
        Serve();
        session.settings.Port = 1;
        device.FillSample(30, 5);
        // Found once, so that each case's log holds its own request alone.
        EXPECT_TRUE(ReadSerialNumber(link).ok());
        device.ClearLog();
    }

    // The requests of one conversation.
    std::vector<Request> Sent(const std::function<void()>& conversation) {
        // The log is emptied first, so the result holds this conversation's requests and none from
        // earlier steps. The functions return once the reply is in, so the log is complete when it
        // is read.
        device.ClearLog();
        conversation();
        return device.RequestLog();
    }
};

TEST_F(ProtocolTest, IdentityConversations) {
    device.SetSerialNumber(0x123456);
    device.SetFirmwareVersion(12, 7, 23);
    device.Handle({46, 21, 3, 5}); // made on 5 March 2021

    Answer<uint32_t> serial;
    EXPECT_EQ(Sent([&] { serial = ReadSerialNumber(link); }),
              (std::vector<Request>{{34, 0, 0, 0}}));
    EXPECT_TRUE(serial.ok() && serial.recognised);
    EXPECT_EQ(serial.value, 0x123456u);

    Answer<SoftwareVersion> version;
    EXPECT_EQ(Sent([&] { version = ReadSoftwareVersion(link); }),
              (std::vector<Request>{{60, 0, 0, 0}}));
    EXPECT_EQ(version.value, (SoftwareVersion{12, 7, 23}));

    Answer<DateSlot> made;
    EXPECT_EQ(Sent([&] { made = ReadManufactureDate(link); }),
              (std::vector<Request>{{47, 0, 0, 0}}));
    EXPECT_EQ(made.value, (DateSlot{21, 3, 5}));

    // The old command set does not know the version: answered, but not recognised.
    device.SetOldFirmware(true);
    version = ReadSoftwareVersion(link);
    EXPECT_TRUE(version.ok());
    EXPECT_FALSE(version.recognised);
    EXPECT_EQ(link.LinkError(), 0);
}

TEST_F(ProtocolTest, PagesAndBytesOfTheMemory) {
    const MemoryImage memory = device.Memory();

    Answer<MemoryImage> whole;
    EXPECT_EQ(Sent([&] { whole = ReadMemory(link); }), (std::vector<Request>{{5, 0, 0, 0}}));
    EXPECT_EQ(whole.value, memory);

    Answer<RecordPage> page;
    // The page number travels high byte first: 258 is 1 * 256 + 2. The page starts at byte 258 *
    // 64 = 16512 of the memory.
    EXPECT_EQ(Sent([&] { page = ReadPage(link, 258); }), (std::vector<Request>{{15, 1, 2, 0}}));
    EXPECT_TRUE(std::equal(page.value.begin(), page.value.end(), memory.begin() + 258 * 64));

    Answer<uint32_t> number;
    EXPECT_EQ(Sent([&] { number = ReadPageIdNumber(link, 3); }),
              (std::vector<Request>{{29, 0, 3, 0}}));
    // The number lies in bytes 48 to 50 of the page, high byte first.
    EXPECT_EQ(number.value, uint32_t{memory[3 * 64 + 48]} << 16 |
                                uint32_t{memory[3 * 64 + 49]} << 8 | memory[3 * 64 + 50]);
    // Guards the comparison above, which an empty page would also pass with 0 on both sides.
    EXPECT_NE(number.value, 0u);

    EXPECT_EQ(Sent([&] { EXPECT_TRUE(WriteMemoryByte(link, 0x1234, 0x56).ok()); }),
              (std::vector<Request>{{21, 0x12, 0x34, 0x56}}));
    EXPECT_EQ(device.Memory()[0x1234], 0x56);

    // A page written through the transfer buffer.
    const std::vector<Request> stored = Sent([&] {
        // 64 single bytes and then one store request make the 65 requests expected below. The last
        // byte has index 63 and value 100 + 63 = 163, and page 499 is sent as 1 * 256 + 243.
        for (int i = 0; i < 64; ++i) {
            EXPECT_TRUE(StoreTransferByte(link, i, static_cast<uint8_t>(100 + i)).ok());
        }
        EXPECT_TRUE(StoreTransferInPage(link, 499).ok());
    });
    ASSERT_EQ(stored.size(), 65u);
    EXPECT_EQ(stored[63], (Request{22, 0, 63, 163}));
    EXPECT_EQ(stored[64], (Request{24, 1, 243, 0}));
    EXPECT_EQ(device.Memory()[499 * 64 + 63], 163);

    Answer<bool> cleared;
    EXPECT_EQ(Sent([&] { cleared = ClearPage(link, 499, DeletePageTimes); }),
              (std::vector<Request>{{14, 1, 243, 0}}));
    EXPECT_TRUE(cleared.value);
    EXPECT_EQ(device.Memory()[499 * 64 + 63], 0);
    // A page that stays filled is not a link failure: the answer is ok, and its value, false, says
    // that the page did not clear.
    device.SetPageWillNotClear(7);
    cleared = ClearPage(link, 7, ClearAllPagesTimes);
    EXPECT_TRUE(cleared.ok());
    EXPECT_FALSE(cleared.value);
}

TEST_F(ProtocolTest, TheRecordBookkeepingOfTheNewCommandSet) {
    Answer<int> count;
    EXPECT_EQ(Sent([&] { count = ReadActiveRecordCount(link); }),
              (std::vector<Request>{{64, 0, 0, 0}}));
    EXPECT_EQ(count.value, 30);

    Answer<ActivityFlags> flags;
    EXPECT_EQ(Sent([&] { flags = ReadActivityFlags(link); }),
              (std::vector<Request>{{68, 0, 0, 0}}));
    const MemoryImage memory = device.Memory();
    // The flags lie in the device's memory from byte 32250 on; the position of a flag is the
    // number of its page.
    EXPECT_TRUE(std::equal(flags.value.begin(), flags.value.end(), memory.begin() + 32250));

    Answer<std::vector<uint8_t>> packed;
    EXPECT_EQ(Sent([&] { packed = ReadPackedRecords(link, count.value); }),
              (std::vector<Request>{{67, 0, 0, 0}}));
    ASSERT_EQ(packed.value.size(), 30u * 64);
    // Packed records hold the active pages alone, 30 * 64 = 1920 bytes, so the first 64 must equal
    // the first page whose flag is not 0, wherever that page lies.
    const int firstActive = static_cast<int>(
        std::find_if(flags.value.begin(), flags.value.end(), [](uint8_t f) { return f != 0; }) -
        flags.value.begin());
    EXPECT_TRUE(std::equal(packed.value.begin(), packed.value.begin() + 64,
                           memory.begin() + firstActive * 64));

    // Marking sends the page as high and low byte and then 1 or 0, so page 258 gives 65, 1, 2 and
    // the flag.
    EXPECT_EQ(Sent([&] {
                  EXPECT_TRUE(CountRecordStored(link).ok());
                  EXPECT_TRUE(MarkPageActive(link, 258, true).ok());
                  EXPECT_TRUE(MarkPageActive(link, 258, false).ok());
                  EXPECT_TRUE(CountRecordDeleted(link).ok());
                  EXPECT_TRUE(CountRecordsCleared(link).ok());
              }),
              (std::vector<Request>{
                  {62, 0, 0, 0}, {65, 1, 2, 1}, {65, 1, 2, 0}, {61, 0, 0, 0}, {63, 0, 0, 0}}));
    // One record stored and one deleted would leave the count at 30; the 0 comes from the clearing
    // at the end.
    EXPECT_EQ(ReadActiveRecordCount(link).value, 0);
}

TEST_F(ProtocolTest, AFailedConversationLeavesItsCodeInTheAnswerAndInLinkError) {
    device.SetNoReply(true);
    const Answer<RecordPage> page = ReadPage(link, 1);
    EXPECT_FALSE(page.ok());
    EXPECT_EQ(page.code, LinkCode::NoConnection);
    EXPECT_EQ(page.value, RecordPage{});
    EXPECT_EQ(link.LinkError(), LinkCode::NoConnection);

    // Blocked until shown: nothing goes on the line, the answer says why.
    device.SetNoReply(false);
    EXPECT_TRUE(
        Sent([&] { EXPECT_EQ(ReadSerialNumber(link).code, LinkCode::NoConnection); }).empty());
}

} // namespace
} // namespace analyzer::test
