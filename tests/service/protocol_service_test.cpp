// The service conversations against the simulator: the request each one puts on the line (in
// literal bytes, so that a mistake in a shared command name still shows) and the value it makes
// of the reply.
#include "link/protocol_service.h"

#include "service_fixture.h"

#include <functional>

namespace analyzer {
namespace {

using test::Request;

class ProtocolServiceTest : public test::ServiceTest {
protected:
    void SetUp() override { Connect(); }

    // Hides the inherited Sent, which picks requests out of the log by command. This one empties
    // the log, runs the conversation and returns everything it sent, so a stray extra request
    // shows too.
    std::vector<Request> Sent(const std::function<void()>& conversation) {
        device.ClearLog();
        conversation();
        return device.RequestLog();
    }
    // Bound to the session of the base class, which is built before this member.
    AnalyzerLink& link = session.link;
};

TEST_F(ProtocolServiceTest, SettingsGoOutAsTheAnalyzerKeepsThem) {
    // Each call is kept as a function and not run while the table is built, so that Sent can empty
    // the log just before it.
    struct Case {
        const char* what;
        std::function<Answer<void>()> send;
        Request request;
    };
    // Signed values go out in two's complement: -21094 + 65536 = 44442, which is 0xAD9A. The
    // frequency is in hundredths of a hertz, so 3277000 stands for 32770 Hz.
    const Case cases[] = {
        {"correction -21094", [&] { return SetClockCorrection(link, -21094); }, {8, 0, 0xAD, 0x9A}},
        {"correction 5273", [&] { return SetClockCorrection(link, 5273); }, {8, 0, 0x14, 0x99}},
        {"oscillator", [&] { return SetOscillator(link, 3277000); }, {13, 0x32, 0x00, 0xC8}},
        {"date",
         [&] {
             return SetClockDate(link, {24, 5, 14});
         },
         {10, 24, 5, 14}},
        {"time", [&] { return SetClockTime(link, 10, 20, 30); }, {9, 10, 20, 30}},
        {"reference", [&] { return SetReferenceVoltage(link, 5000); }, {25, 0, 0x13, 0x88}},
        {"serial", [&] { return WriteSerialNumber(link, 70000); }, {33, 0x01, 0x11, 0x70}},
        {"made",
         [&] {
             // Three different values, so that a swap of year, month and day would show.
             return SetManufactureDate(link, {5, 3, 9});
         },
         {46, 5, 3, 9}},
        {"virtual on", [&] { return SetVirtualSpeed(link, true); }, {42, 0, 0, 1}},
        {"virtual off", [&] { return SetVirtualSpeed(link, false); }, {42, 0, 0, 0}},
        {"display on", [&] { return SetClockChipDisplay(link, true); }, {44, 0, 0, 1}},
        {"display off", [&] { return SetClockChipDisplay(link, false); }, {44, 0, 0, 0}},
        {"FM24256", [&] { return SetChipType(link, FerroelectricChipCode); }, {72, 0, 102, 0}},
        {"AT24256", [&] { return SetChipType(link, EepromChipCode); }, {72, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer<void> answer;
        // Comparing with a list of one means that a setter sends its single request and does no
        // read-back of its own; the factory set-up does that separately.
        EXPECT_EQ(Sent([&] { answer = c.send(); }), std::vector<Request>{c.request});
        EXPECT_TRUE(answer.ok());
        EXPECT_TRUE(answer.recognised);
    }
}

TEST_F(ProtocolServiceTest, ReadingsDecodeTheReplies) {
    // The bytes are put straight into memory, so the readings are tested without the setters. They
    // decode high byte first: 0xFF38 is 65336, and less 65536 that is -200; 0x1388 is 5000.
    Poke(32766, {0xFF, 0x38});       // correction -200
    Poke(32763, {0x32, 0x00, 0xC8}); // 3277000
    Poke(32761, {0x13, 0x88});       // 5000 mV
    Poke(32756, {1});                // virtual speed on
    Poke(32755, {0});                // clock display off
    Poke(32249, {1});                // write delay
    Poke(32248, {24});
    device.SetBatteryMillivolts(3700);

    EXPECT_EQ(ReadClockCorrection(link).value, -200);
    EXPECT_EQ(ReadOscillator(link).value, 3277000u);
    EXPECT_EQ(ReadReferenceVoltage(link).value, 5000);
    EXPECT_TRUE(ReadVirtualSpeed(link).value);
    EXPECT_FALSE(ReadClockChipDisplay(link).value);
    EXPECT_TRUE(ReadWriteDelay(link).value);
    EXPECT_EQ(ReadBatteryVoltage(link).value, 3700);
    // The address travels as two bytes: 32248 is 125 × 256 + 248, as the log below shows.
    EXPECT_EQ(ReadMemoryByte(link, 32248).value, 24);
    EXPECT_EQ(ReadClockDate(link).value, (DateSlot{24, 5, 14}));
    const ClockTime time = ReadClockTime(link).value;
    EXPECT_EQ(time.Hours, 10);
    EXPECT_EQ(time.Minutes, 20);
    // The log keeps the order of the calls above, one request for each reading. Only the memory
    // read has arguments other than zero.
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{11, 0, 0, 0},
                                                         {12, 0, 0, 0},
                                                         {26, 0, 0, 0},
                                                         {43, 0, 0, 0},
                                                         {45, 0, 0, 0},
                                                         {71, 0, 0, 0},
                                                         {75, 0, 0, 0},
                                                         {20, 125, 248, 0},
                                                         {19, 0, 0, 0},
                                                         {18, 0, 0, 0}}));
}

TEST_F(ProtocolServiceTest, UnknownCommandsAndSilence) {
    device.SetNotRecognised({75});
    const Answer<uint16_t> battery = ReadBatteryVoltage(link);
    EXPECT_TRUE(battery.ok());
    EXPECT_FALSE(battery.recognised);

    device.SetSilentTo({26});
    const Answer<uint16_t> reference = ReadReferenceVoltage(link);
    EXPECT_EQ(reference.code, LinkCode::NoConnection);
    EXPECT_EQ(link.LinkError(), LinkCode::NoConnection); // left for the caller to show
    link.TakeLinkError();
}

} // namespace
} // namespace analyzer
