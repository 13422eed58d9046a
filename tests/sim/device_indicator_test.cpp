/*
 * Drives a simulated analyzer with 4-byte requests and checks how an indicator's 64 bytes travel
 * between host, transfer buffer and indicator. The host fills the buffer one byte at a time; a
 * single command then moves the whole buffer into the indicator, the indicator into the buffer, or
 * the buffer into a record page. Writing the indicator needs programming mode, so 38 has to come
 * before 37 or 54. Buffer and indicator are separate state: the buffer shows what the indicator
 * holds only after 41.
 */
#include "ask.h"
#include "sim/analyzer_device.h"

#include <gtest/gtest.h>

namespace analyzer::sim {
namespace {

using test::Ask;
using test::Bytes;

// Bytes 48 to 50 hold the indicator's number, high byte first: 0, 48, 57 is 48 * 256 + 57 = 12345.
// All bytes outside 48-60 stay 0.
IndicatorMemory ProgrammedImage() {
    IndicatorMemory image{};
    const uint8_t identity[] = {0, 48, 57, 9, 0, 100, 24, 3, 5, 0, 200, 0, 100}; // bytes 48-60
    std::copy(std::begin(identity), std::end(identity), image.begin() + 48);
    return image;
}

// The two generations of transfer-buffer commands: store, read back, write into the indicator,
// and read the indicator.
struct Generation {
    const char* name;
    uint8_t store;
    uint8_t read;
    uint8_t write;
};

class TransferBuffer : public ::testing::TestWithParam<Generation> {};

TEST_P(TransferBuffer, ProgramsTheConnectedIndicatorInProgrammingMode) {
    const Generation g = GetParam();
    AnalyzerDevice device;
    const IndicatorMemory image = ProgrammedImage();
    for (uint8_t i = 0; i < 64; ++i) {
        EXPECT_EQ(Ask(device, g.store, 0, i, image[i]), (Bytes{g.store, 0, 0, 0}));
    }
    EXPECT_EQ(device.TransferBuffer(), image);
    EXPECT_EQ(Ask(device, g.read, 0, 50, 0), (Bytes{g.read, 0, 0, 57}));

    Ask(device, g.write); // outside programming mode the indicator is out of reach
    EXPECT_EQ(device.GetIndicatorMemory(), IndicatorMemory{});

    // 38 turns programming mode on and 39 turns it off. The refused write left the buffer as it
    // was, so repeating the same command is enough to deliver the image.
    Ask(device, 38);
    EXPECT_TRUE(device.ProgrammingMode());
    Ask(device, g.write);
    EXPECT_EQ(device.GetIndicatorMemory(), image);
    Ask(device, 39);
    EXPECT_FALSE(device.ProgrammingMode());
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, TransferBuffer,
                         ::testing::Values(Generation{"older", 22, 23, 37},
                                           Generation{"newer", 48, 49, 54}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyzerIndicator, ReadIntoTheBufferAndByteByByte) {
    AnalyzerDevice device;
    device.SetIndicatorMemory(ProgrammedImage());
    // 40 answers 255 with an indicator in the socket and 0 without one; a new device starts with
    // one connected.
    EXPECT_EQ(Ask(device, 40), (Bytes{40, 0, 0, 255}));
    EXPECT_EQ(Ask(device, 70), (Bytes{70, 0, 1, 5}));

    Ask(device, 38);
    // 41 replaces the whole buffer with the indicator's bytes. After it 23 reads from the buffer,
    // while 59 reads a cell straight from the indicator.
    Ask(device, 41);
    EXPECT_EQ(device.TransferBuffer(), ProgrammedImage());
    EXPECT_EQ(Ask(device, 23, 0, 49), (Bytes{23, 0, 0, 48}));
    EXPECT_EQ(Ask(device, 59, 0, 51), (Bytes{59, 0, 0, 9}));
    // Indexes beyond the 64 bytes change nothing and read 0.
    Ask(device, 22, 0, 64, 7);
    EXPECT_EQ(Ask(device, 23, 0, 64), (Bytes{23, 0, 0, 0}));
    EXPECT_EQ(device.TransferBuffer(), ProgrammedImage());
}

TEST(AnalyzerIndicator, NoIndicatorInTheSocket) {
    AnalyzerDevice device;
    device.SetIndicatorConnected(false);
    Ask(device, 38);
    EXPECT_EQ(Ask(device, 40), (Bytes{40, 0, 0, 0}));
    EXPECT_EQ(Ask(device, 70), (Bytes{70, 0, 0, 0}));
    Ask(device, 22, 0, 5, 99);
    // Programming mode is on, yet the write has nowhere to go, so the indicator's memory stays all
    // zero.
    Ask(device, 37);
    EXPECT_EQ(device.GetIndicatorMemory(), IndicatorMemory{});
}

TEST(AnalyzerIndicator, ADefectiveCellFailsVerification) {
    AnalyzerDevice device;
    device.SetIndicatorStuckByte(5, 0xFF);
    Ask(device, 38);
    for (uint8_t i = 0; i < 64; ++i) {
        Ask(device, 22, 0, i, 0);
    }
    Ask(device, 37);
    // Without this read-back the buffer would still hold the 0 stored at index 5, and the bad cell
    // would not show.
    Ask(device, 41);
    EXPECT_EQ(Ask(device, 23, 0, 5), (Bytes{23, 0, 0, 0xFF}));
    EXPECT_EQ(Ask(device, 23, 0, 6), (Bytes{23, 0, 0, 0}));
    EXPECT_EQ(Ask(device, 59, 0, 5), (Bytes{59, 0, 0, 0xFF}));
}

TEST(AnalyzerIndicator, AFaultyCellStoresItsByteWrong) {
    for (const uint8_t write : {uint8_t{37}, uint8_t{54}}) {
        AnalyzerDevice device;
        IndicatorMemory before = ProgrammedImage();
        before[10] = 6;
        device.SetIndicatorMemory(before);
        device.SetIndicatorWriteFault(10);
        Ask(device, 38);
        Ask(device, 41); // reading is sound: the fault shows only once the cell is written
        EXPECT_EQ(Ask(device, 23, 0, 10), (Bytes{23, 0, 0, 6}));

        Ask(device, 22, 0, 10, 0);
        Ask(device, write);
        // Cell 10 was sent 0 and keeps 1, while its neighbour, written by the same command, is
        // right.
        EXPECT_EQ(Ask(device, 59, 0, 10), (Bytes{59, 0, 0, 1})) << int(write);
        EXPECT_EQ(Ask(device, 59, 0, 11), (Bytes{59, 0, 0, 0})) << int(write);
    }
}

TEST(AnalyzerIndicator, PluggedInAndOutWhileTheAnalyzerRuns) {
    AnalyzerDevice device;
    EXPECT_TRUE(device.IndicatorConnected());
    device.SetIndicatorConnected(false);
    EXPECT_FALSE(device.IndicatorConnected());
    EXPECT_EQ(Ask(device, 40), (Bytes{40, 0, 0, 0}));
    device.SetIndicatorConnected(true);
    EXPECT_EQ(Ask(device, 40), (Bytes{40, 0, 0, 255}));
}

TEST(AnalyzerIndicator, StoredBufferBecomesARecordPage) {
    AnalyzerDevice device;
    const IndicatorMemory image = ProgrammedImage();
    for (uint8_t i = 0; i < 64; ++i) {
        Ask(device, 22, 0, i, image[i]);
    }
    // The page number travels high byte first: 1 * 256 + 243 = 499, the last record page.
    Ask(device, 24, 1, 243); // page 499
    EXPECT_EQ(Ask(device, 29, 1, 243), (Bytes{29, 0, 48, 57}));
    Ask(device, 24, 1, 244); // page 500 is no record page: nothing stored
    // Page 500 would begin at 500 * 64 = 32000, so a store that went through would leave the
    // buffer's byte 50, which is 57, at this address.
    EXPECT_EQ(device.Memory()[32000 + 50], 0);
}

} // namespace
} // namespace analyzer::sim
