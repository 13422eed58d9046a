#include "ask.h"
#include "sim/analyzer_device.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace analyzer::sim {
namespace {

using test::Ask;
using test::Bytes;

struct RoundTrip {
    const char* what;
    Bytes set;   // request that sets the value
    Bytes read;  // request that reads it back
    Bytes reply; // the read's reply
    int address; // where the memory keeps it
    Bytes stored;
};

// Each setting written by its command reads back through its own command and sits in the
// memory where the dump view shows it.
TEST(AnalyzerDeviceSettings, RoundTripsThroughCommandsAndMemory) {
    const RoundTrip cases[] = {
        {"serial number",
         {33, 0x01, 0x11, 0x70},
         {34, 0, 0, 0},
         {34, 0x01, 0x11, 0x70},
         32757,
         {0x01, 0x11, 0x70}},
        {"clock correction -200",
         {8, 0, 0xFF, 0x38},
         {11, 0, 0, 0},
         {11, 0, 0xFF, 0x38},
         32766,
         {0xFF, 0x38}},
        {"clock correction 5273",
         {8, 0, 0x14, 0x99},
         {11, 0, 0, 0},
         {11, 0, 0x14, 0x99},
         32766,
         {0x14, 0x99}},
        {"oscillator 32768 Hz",
         {13, 0x32, 0x00, 0x00},
         {12, 0, 0, 0},
         {12, 0x32, 0x00, 0x00},
         32763,
         {0x32, 0x00, 0x00}},
        {"reference 5000 mV",
         {25, 0, 0x13, 0x88},
         {26, 0, 0, 0},
         {26, 0, 0x13, 0x88},
         32761,
         {0x13, 0x88}},
        {"virtual speed on", {42, 0, 0, 1}, {43, 0, 0, 0}, {43, 0, 0, 1}, 32756, {1}},
        {"virtual speed off", {42, 0, 0, 0}, {43, 0, 0, 0}, {43, 0, 0, 0}, 32756, {0}},
        {"clock display on", {44, 0, 0, 1}, {45, 0, 0, 0}, {45, 0, 0, 1}, 32755, {1}},
        {"date of manufacture", {46, 5, 3, 9}, {47, 0, 0, 0}, {47, 5, 3, 9}, 32752, {9, 3, 5}},
        {"memory chip FM24256", {72, 0, 102, 0}, {71, 0, 0, 0}, {71, 0, 0, 0}, 32249, {0}},
        {"memory chip AT24256", {72, 0, 0, 0}, {71, 0, 0, 0}, {71, 0, 1, 0}, 32249, {1}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        AnalyzerDevice device;
        EXPECT_EQ(Ask(device, c.set[0], c.set[1], c.set[2], c.set[3]), (Bytes{c.set[0], 0, 0, 0}));
        EXPECT_EQ(Ask(device, c.read[0]), c.reply);
        const MemoryImage memory = device.Memory();
        EXPECT_EQ(
            Bytes(memory.begin() + c.address, memory.begin() + c.address + std::ssize(c.stored)),
            c.stored);
    }
}

TEST(AnalyzerDeviceSettings, VersionAndBattery) {
    AnalyzerDevice device;
    EXPECT_EQ(Ask(device, 60), (Bytes{60, 15, 3, 24}));
    device.SetBatteryMillivolts(3700);
    EXPECT_EQ(Ask(device, 75), (Bytes{75, 0, 0x0E, 0x74}));
}

// The fault: one settings read reports a value one bit off what the analyzer keeps; the others
// and the memory stay true.
TEST(AnalyzerDeviceSettings, MisreportedReadDiffersFromTheValueKept) {
    AnalyzerDevice device;
    Ask(device, 33, 0x01, 0x11, 0x70);
    Ask(device, 25, 0, 0x13, 0x88);
    device.SetMisreportedRead(26);
    EXPECT_EQ(Ask(device, 26), (Bytes{26, 0, 0x13, 0x89}));
    EXPECT_EQ(Ask(device, 34), (Bytes{34, 0x01, 0x11, 0x70}));
    EXPECT_EQ(device.Memory()[32762], 0x88);
    device.SetMisreportedRead(-1);
    EXPECT_EQ(Ask(device, 26), (Bytes{26, 0, 0x13, 0x88}));
}

class AnalyzerClock : public ::testing::Test {
protected:
    void SetUp() override {
        device.SetTimeSource([this] { return now; });
    }
    QDateTime now{QDate(2024, 5, 14), QTime(10, 20, 30)};
    AnalyzerDevice device;
};

TEST_F(AnalyzerClock, RunsFromTheHostTimeUntilSet) {
    EXPECT_EQ(Ask(device, 19), (Bytes{19, 24, 5, 14}));
    EXPECT_EQ(Ask(device, 18), (Bytes{18, 10, 20, 30}));
}

TEST_F(AnalyzerClock, SetDateAndTimeKeepRunning) {
    Ask(device, 10, 23, 12, 31);
    Ask(device, 9, 23, 59, 50);
    EXPECT_EQ(Ask(device, 19), (Bytes{19, 23, 12, 31}));
    EXPECT_EQ(Ask(device, 18), (Bytes{18, 23, 59, 50}));
    now = now.addSecs(15); // the analyzer's clock runs on into the new year
    EXPECT_EQ(Ask(device, 19), (Bytes{19, 24, 1, 1}));
    EXPECT_EQ(Ask(device, 18), (Bytes{18, 0, 0, 5}));
    EXPECT_EQ(device.ClockTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 5)));
}

TEST_F(AnalyzerClock, SettingTheDateRecordsItAndClearsTheResetRequest) {
    MemoryImage memory{};
    memory[32760] = 1; // the analyzer asks for its clock to be set
    device.SetMemory(memory);
    Ask(device, 10, 24, 3, 5);
    const MemoryImage after = device.Memory();
    EXPECT_EQ(after[32246], 5); // day, month, year
    EXPECT_EQ(after[32247], 3);
    EXPECT_EQ(after[32248], 24);
    EXPECT_EQ(after[32760], 0);
    // Reading the last setting date as the service information does: addresses 32248..32246.
    EXPECT_EQ(Ask(device, 20, 125, 248), (Bytes{20, 0, 0, 24}));
    EXPECT_EQ(Ask(device, 20, 125, 246), (Bytes{20, 0, 0, 5}));
}

TEST_F(AnalyzerClock, ImpossibleDatesAndTimesAreIgnored) {
    Ask(device, 10, 24, 2, 30);
    Ask(device, 10, 24, 13, 1);
    Ask(device, 9, 24, 0, 0);
    Ask(device, 9, 12, 60, 0);
    EXPECT_EQ(Ask(device, 19), (Bytes{19, 24, 5, 14}));
    EXPECT_EQ(Ask(device, 18), (Bytes{18, 10, 20, 30}));
    EXPECT_EQ(device.Memory()[32246], 0);
}

} // namespace
} // namespace analyzer::sim
