/*
 * Exercises the simulated analyzer's commands directly, with no serial line between: requests go
 * in through Ask, and replies are compared with the 32768-byte memory behind them. That memory
 * starts with 500 record pages of 64 bytes; the service area follows from 32000, with an activity
 * flag for each page from 32250 and the count of active records at 32750. Pages, flags and count
 * are changed by separate commands, so storing or deleting a record takes a sequence of requests,
 * which StoreNewRecord and DeleteRecord wrap. The closing tests cover the request log and the
 * faults that can be switched on and off.
 */
#include "ask.h"
#include "sim/analyzer_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace analyzer::sim {
namespace {

using test::Ask;
using test::Bytes;

// A refused command is echoed in the first byte, followed by three bytes of 222, so the reply
// keeps the usual four bytes.
Bytes NotRecognised(uint8_t command) {
    return {command, 222, 222, 222};
}

// Page n occupies bytes n * 64 to n * 64 + 63, so page 5 starts at 320. The page must be within 0
// to 499 to stay in the record area.
std::array<uint8_t, 64> PageOf(const MemoryImage& memory, int page) {
    std::array<uint8_t, 64> bytes{};
    std::copy_n(memory.begin() + page * 64, 64, bytes.begin());
    return bytes;
}

// A page holding indicator `id`, its other bytes a recognisable pattern.
std::array<uint8_t, 64> IndicatorPage(uint32_t id) {
    std::array<uint8_t, 64> page{};
    for (int i = 0; i < 48; ++i) {
        page[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    }
    // The number is split high byte first, and the casts keep the low 8 bits of each shift: 12345
    // becomes 0, 0x30, 0x39. Bytes 52 to 63 stay 0.
    page[48] = static_cast<uint8_t>(id >> 16);
    page[49] = static_cast<uint8_t>(id >> 8);
    page[50] = static_cast<uint8_t>(id);
    page[51] = 9;
    return page;
}

// Writes the page and its flag but not the count, so a test that needs the count calls SetCount as
// well. The flag of page 499 lands at 32749, the last byte before the count.
void PutPage(MemoryImage& memory, int page, const std::array<uint8_t, 64>& bytes, bool active) {
    std::copy(bytes.begin(), bytes.end(), memory.begin() + page * 64);
    memory[static_cast<size_t>(32250 + page)] = active ? 1 : 0;
}

// High byte first: a count of 500 is stored as 1 and 244.
void SetCount(MemoryImage& memory, int count) {
    memory[32750] = static_cast<uint8_t>(count >> 8);
    memory[32751] = static_cast<uint8_t>(count);
}

// Asks the device rather than its memory, so the reply of command 64 is checked too; the count
// sits in the last two reply bytes.
int ActiveCount(AnalyzerDevice& device) {
    const Bytes reply = Ask(device, 64);
    return reply[2] * 256 + reply[3];
}

// Writes a page the way the program stores a new record: transfer buffer, store, count, flag.
void StoreNewRecord(AnalyzerDevice& device, int page, const std::array<uint8_t, 64>& bytes) {
    for (uint8_t i = 0; i < 64; ++i) {
        Ask(device, 22, 0, i, bytes[i]);
    }
    // 24 copies the buffer into the page and must follow the 64 stores above. Neither the count
    // nor the flag is left to it: 62 adds one to the count, and 65 with a last byte of 1 marks the
    // page active.
    Ask(device, 24, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page));
    Ask(device, 62);
    Ask(device, 65, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page), 1);
}

// Mirrors StoreNewRecord: 14 zeroes the page, 61 takes one off the count and 65 with a last byte
// of 0 drops the flag. Leaving out a step would let count and flags disagree, and the packed reply
// depends on both.
void DeleteRecord(AnalyzerDevice& device, int page) {
    Ask(device, 14, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page));
    Ask(device, 61);
    Ask(device, 65, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page), 0);
}

TEST(AnalyzerDevice, IdentifiesItselfWithTheLiteralPaddedBySpaces) {
    AnalyzerDevice device;
    const Bytes reply = Ask(device, 255, 0, 0, 255);
    ASSERT_EQ(reply.size(), 32u);
    // The text itself is 26 characters, so six spaces fill it up to the fixed 32 bytes.
    EXPECT_EQ(std::string(reply.begin(), reply.end()), "ANALYZER FOR DKP V16.10.01      ");
    // Only the exact identification request is answered with the text.
    EXPECT_EQ(Ask(device, 255, 0, 0, 0), NotRecognised(255));
}

TEST(AnalyzerDevice, SerialNumberIsFixedUntilWrittenAndLivesInMemory) {
    AnalyzerDevice device;
    const uint32_t fixed = AnalyzerDevice::DefaultSerialNumber;
    EXPECT_EQ(device.SerialNumber(), fixed);
    EXPECT_EQ(Ask(device, 34),
              (Bytes{34, uint8_t(fixed >> 16), uint8_t(fixed >> 8), uint8_t(fixed)}));

    // 0x011170 is 65536 + 4464 = 70000; the three bytes are kept high byte first from address
    // 32757.
    Ask(device, 33, 0x01, 0x11, 0x70); // 70000
    EXPECT_EQ(device.SerialNumber(), 70000u);
    EXPECT_EQ(Ask(device, 34), (Bytes{34, 0x01, 0x11, 0x70}));
    const MemoryImage memory = device.Memory();
    EXPECT_EQ((Bytes{memory[32757], memory[32758], memory[32759]}), (Bytes{0x01, 0x11, 0x70}));
}

TEST(AnalyzerDevice, FirmwareVersionAndTheOldCommandSet) {
    AnalyzerDevice device;
    device.SetFirmwareVersion(5, 3, 24);
    EXPECT_EQ(Ask(device, 60), (Bytes{60, 5, 3, 24}));

    device.SetOldFirmware(true);
    // These commands must be refused as a group once the old command set is chosen; 60 is among
    // them although it answered just above.
    for (uint8_t command : {48, 49, 54, 59, 60, 61, 62, 63, 64, 65, 67, 68, 69, 70, 71, 72, 75}) {
        EXPECT_EQ(Ask(device, command), NotRecognised(command)) << int(command);
    }
    // The old command set still identifies itself and serves the memory whole.
    EXPECT_EQ(Ask(device, 255, 0, 0, 255).size(), 32u);
    EXPECT_EQ(Ask(device, 5).size(), 32768u);
    EXPECT_EQ(Ask(device, 34).size(), 4u);
    EXPECT_NE(Ask(device, 34), NotRecognised(34));
}

TEST(AnalyzerDevice, UnknownCommandsGetTheNotRecognisedReply) {
    AnalyzerDevice device;
    for (uint8_t command : {0, 1, 6, 7, 16, 17, 27, 30, 50, 66, 73, 74, 76, 200, 254}) {
        EXPECT_EQ(Ask(device, command), NotRecognised(command)) << int(command);
    }
}

TEST(AnalyzerDevice, MemoryImageAndSinglePages) {
    AnalyzerDevice device;
    MemoryImage memory{};
    for (size_t i = 0; i < memory.size(); ++i) {
        // 7 * 256 is a multiple of 256, so i * 7 alone would repeat every four pages. Adding i /
        // 256 shifts each 256-byte block by one, and a page read from the wrong place no longer
        // matches.
        memory[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    PutPage(memory, 17, IndicatorPage(12345), true);
    device.SetMemory(memory);

    const Bytes whole = Ask(device, 5);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), memory.begin(), memory.end()));

    const Bytes page17 = Ask(device, 15, 0, 17);
    const auto expected = IndicatorPage(12345);
    EXPECT_TRUE(std::equal(page17.begin(), page17.end(), expected.begin(), expected.end()));
    const Bytes page499 = Ask(device, 15, 1, 243);
    EXPECT_TRUE(std::equal(page499.begin(), page499.end(), memory.begin() + 499 * 64,
                           memory.begin() + 500 * 64));

    EXPECT_EQ(Ask(device, 29, 0, 17), (Bytes{29, 0, 0x30, 0x39}));
    // 0x7FF5 is 32757. 20 reads one byte at an address sent high byte first, and 21 writes one the
    // same way.
    EXPECT_EQ(Ask(device, 20, 0x7F, 0xF5), (Bytes{20, 0, 0, memory[32757]}));
    Ask(device, 21, 0x7F, 0xF5, 0xAB);
    EXPECT_EQ(device.Memory()[32757], 0xAB);
}

TEST(AnalyzerDevice, PackedRecordsFollowTheActivityFlags) {
    AnalyzerDevice device;
    MemoryImage memory{};
    PutPage(memory, 3, IndicatorPage(300), true);
    PutPage(memory, 7, IndicatorPage(700), true);
    PutPage(memory, 5, IndicatorPage(500), false); // stored but not counted: not sent packed
    SetCount(memory, 2);
    device.SetMemory(memory);

    EXPECT_EQ(Ask(device, 64), (Bytes{64, 0, 0, 2}));
    const Bytes flags = Ask(device, 68);
    ASSERT_EQ(flags.size(), 500u);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 2);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[7], 1);

    const Bytes packed = Ask(device, 67);
    ASSERT_EQ(packed.size(), 128u);
    // Active pages follow each other in page order without gaps: page 3 fills bytes 0-63 and page
    // 7 bytes 64-127, so the second number starts at 64 + 48 = 112. 300 is 0x012C and 700 is
    // 0x02BC.
    EXPECT_EQ((Bytes{packed[48], packed[49], packed[50]}), (Bytes{0, 0x01, 0x2C}));
    EXPECT_EQ((Bytes{packed[112], packed[113], packed[114]}), (Bytes{0, 0x02, 0xBC}));
}

// The count, not the flags, sets the length: 3 * 64 = 192 bytes with only one page flagged, the
// rest filled with zeros. A reader that sized its read from command 64 therefore gets all the
// bytes it waits for.
TEST(AnalyzerDevice, PackedReplyAlwaysHasTheCountedLength) {
    AnalyzerDevice device;
    MemoryImage memory{};
    PutPage(memory, 3, IndicatorPage(300), true);
    SetCount(memory, 3); // two flags short of the count
    device.SetMemory(memory);
    const Bytes packed = Ask(device, 67);
    ASSERT_EQ(packed.size(), 3u * 64);
    EXPECT_EQ(packed[50], 300 % 256);
    EXPECT_TRUE(std::all_of(packed.begin() + 64, packed.end(), [](uint8_t b) { return b == 0; }));

    SetCount(memory, 0);
    device.SetMemory(memory);
    EXPECT_TRUE(Ask(device, 67).empty());
}

TEST(AnalyzerDevice, BookkeepingStaysConsistentThroughStoreDeleteAndClear) {
    AnalyzerDevice device;
    StoreNewRecord(device, 0, IndicatorPage(11));
    StoreNewRecord(device, 1, IndicatorPage(22));
    StoreNewRecord(device, 5, IndicatorPage(55));
    EXPECT_EQ(ActiveCount(device), 3);
    EXPECT_EQ(Ask(device, 29, 0, 5), (Bytes{29, 0, 0, 55}));
    EXPECT_EQ(PageOf(device.Memory(), 5), IndicatorPage(55));

    DeleteRecord(device, 1);
    EXPECT_EQ(ActiveCount(device), 2);
    EXPECT_EQ(Ask(device, 29, 0, 1), (Bytes{29, 0, 0, 0}));
    const Bytes packed = Ask(device, 67);
    ASSERT_EQ(packed.size(), 128u);
    // Page 1 is gone, so page 5 moves up to second place in the packed reply.
    EXPECT_EQ(packed[50], 11);
    EXPECT_EQ(packed[64 + 50], 55);

    for (int page = 0; page < 500; ++page) {
        EXPECT_EQ(Ask(device, 14, uint8_t(page >> 8), uint8_t(page)), (Bytes{14, 0, 0, 0}));
    }
    // A single 63 brings the count and all 500 flags to zero, after the loop has cleared the pages
    // one by one.
    Ask(device, 63);
    EXPECT_EQ(ActiveCount(device), 0);
    const Bytes flags = Ask(device, 68);
    EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](uint8_t b) { return b == 0; }));
    const MemoryImage memory = device.Memory();
    EXPECT_TRUE(
        std::all_of(memory.begin(), memory.begin() + 32000, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(device.SerialNumber(), AnalyzerDevice::DefaultSerialNumber); // service area kept
}

// Counting down stops at 0 instead of wrapping round, and 510 steps up stop at 500, the number of
// record pages.
TEST(AnalyzerDevice, CountNeverLeavesTheRangeOfPages) {
    AnalyzerDevice device;
    Ask(device, 61);
    EXPECT_EQ(ActiveCount(device), 0);
    for (int i = 0; i < 510; ++i) {
        Ask(device, 62);
    }
    EXPECT_EQ(ActiveCount(device), 500);
}

TEST(AnalyzerDevice, PageClearRefusals) {
    AnalyzerDevice device;
    MemoryImage memory{};
    PutPage(memory, 17, IndicatorPage(17), true);
    // 32000 is where page 500 would begin, so this marker shows whether clearing that page touches
    // the service area.
    memory[32000] = 'V';
    device.SetMemory(memory);
    device.SetPageWillNotClear(17);

    // 255, 255 in the last two bytes reports a page that was not cleared, where 0, 0 reports
    // success.
    EXPECT_EQ(Ask(device, 14, 0, 17), (Bytes{14, 0, 255, 255}));
    EXPECT_EQ(PageOf(device.Memory(), 17), IndicatorPage(17));
    // Page numbers past the record area would reach the service area: refused.
    EXPECT_EQ(Ask(device, 14, 1, 244), (Bytes{14, 0, 255, 255})); // 500
    EXPECT_EQ(device.Memory()[32000], 'V');

    device.SetPageWillNotClear(-1);
    EXPECT_EQ(Ask(device, 14, 0, 17), (Bytes{14, 0, 0, 0}));
    EXPECT_EQ(Ask(device, 29, 0, 17), (Bytes{29, 0, 0, 0}));
}

TEST(AnalyzerDevice, RequestLogKeepsEveryRequestInOrder) {
    AnalyzerDevice device;
    // A device told not to reply still logs the request, which is why 34 comes first in the log
    // below.
    device.SetNoReply(true);
    EXPECT_TRUE(Ask(device, 34).empty());
    device.SetNoReply(false);
    Ask(device, 60);
    Ask(device, 255, 0, 0, 255);
    using R = std::array<uint8_t, 4>;
    EXPECT_EQ(device.RequestLog(),
              (std::vector<R>{{34, 0, 0, 0}, {60, 0, 0, 0}, {255, 0, 0, 255}}));
    device.ClearLog();
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST(AnalyzerDevice, FaultsOnDemand) {
    AnalyzerDevice device;
    // The limit cuts longer replies to that many bytes; 0 therefore means silence, and -1 takes
    // the limit away.
    device.SetStallAfter(10);
    EXPECT_EQ(Ask(device, 5).size(), 10u);
    EXPECT_EQ(Ask(device, 34).size(), 4u); // shorter replies go out whole
    device.SetStallAfter(0);
    EXPECT_TRUE(Ask(device, 34).empty());
    device.SetStallAfter(-1);
    EXPECT_EQ(Ask(device, 5).size(), 32768u);

    device.SetNotRecognised({34, 47});
    EXPECT_EQ(Ask(device, 34), NotRecognised(34));
    EXPECT_EQ(Ask(device, 47), NotRecognised(47));
    EXPECT_NE(Ask(device, 60), NotRecognised(60));
    device.SetNotRecognised({});
    EXPECT_NE(Ask(device, 34), NotRecognised(34));

    // Silent to chosen commands only; the request is still logged.
    device.SetSilentTo({12});
    EXPECT_TRUE(Ask(device, 12).empty());
    EXPECT_EQ(Ask(device, 11).size(), 4u);
    EXPECT_EQ(device.RequestLog().back(), (std::array<uint8_t, 4>{11, 0, 0, 0}));
    device.SetSilentTo({});
    EXPECT_EQ(Ask(device, 12).size(), 4u);
}

} // namespace
} // namespace analyzer::sim
