/*
 * Sends four-byte requests that begin with 69 to a simulated device and checks its four-byte
 * replies. Connection, firmware and forced exceptions are set directly on the AnalyzerDevice,
 * while configuration goes through requests: sub-function 1 enters the mode, 6 writes a register,
 * 3 reads one and 2 leaves. The device keeps this state between calls, so the order of requests
 * within a test matters.
 */
#include "sim/analyzer_device.h"

#include <gtest/gtest.h>

namespace analyzer::sim {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Relay(AnalyzerDevice& device, uint8_t function, uint8_t p2 = 0, uint8_t p3 = 0) {
    return device.Handle({69, function, p2, p3});
}

// An exception sets the top bit of the sub-function and puts its code in the last byte: 0x24 with
// code 21 gives 69, 0xA4, 0, 21.
Bytes Exception(uint8_t function, uint8_t code) {
    return {69, static_cast<uint8_t>(function | 0x80), 0, code};
}

TEST(AnalyzerAdapter, IdentityAndConnection) {
    AnalyzerDevice device;
    // The version fills the last three bytes, high byte first, so no sub-function is echoed:
    // 0x01D65B is 65536 + 54784 + 91 = 120411.
    EXPECT_EQ(Relay(device, 0x21), (Bytes{69, 0x01, 0xD6, 0x5B})); // 120411
    EXPECT_EQ(Relay(device, 0x24), (Bytes{69, 0x24, 0, 1}));       // ПКТ-485А
    EXPECT_EQ(Relay(device, 7)[3], 0);

    device.SetAdapterConnected(false);
    EXPECT_EQ(Relay(device, 0x21), (Bytes{69, 0, 0, 0})); // version 0: nothing there
    EXPECT_NE(Relay(device, 7)[3], 0);
    EXPECT_EQ(Relay(device, 0x24), Exception(0x24, 21));
    EXPECT_EQ(Relay(device, 3, 0), Exception(3, 21));
}

TEST(AnalyzerAdapter, TypeQueryExceptionsOnDemand) {
    AnalyzerDevice device;
    for (int code : {1, 2, 3, 7, 13, 26}) {
        device.SetAdapterTypeException(code);
        const Bytes reply = Relay(device, 0x24);
        EXPECT_GT(reply[1], 128) << code;
        EXPECT_EQ(reply[3], code);
    }
    device.SetAdapterTypeException(-1);
    EXPECT_EQ(Relay(device, 0x24)[1], 0x24);
}

TEST(AnalyzerAdapter, ExceptionsOnDemandForAnySubFunction) {
    AnalyzerDevice device;
    // Configuration mode is needed for the write to register 0 further down, which would otherwise
    // be refused with code 1.
    Relay(device, 1, 0, 1);
    device.SetAdapterException(3, 22);
    device.SetAdapterException(0x21, 26);
    EXPECT_EQ(Relay(device, 3, 0), Exception(3, 22));
    EXPECT_EQ(Relay(device, 0x21), Exception(0x21, 26));
    EXPECT_EQ(Relay(device, 6, 0, 9), (Bytes{69, 6, 0, 9})); // other sub-functions as before
    device.SetAdapterException(3, -1);
    EXPECT_EQ(Relay(device, 3, 0), (Bytes{69, 3, 0, 9}));
    // An unplugged device answers nothing of its own.
    device.SetAdapterConnected(false);
    EXPECT_EQ(Relay(device, 0x21), (Bytes{69, 0, 0, 0}));
    EXPECT_FALSE(device.AdapterConnected());
}

TEST(AnalyzerAdapter, ConfigurationWritesAndReadsBack) {
    AnalyzerDevice device;
    // Outside configuration mode the device refuses to change its settings.
    EXPECT_EQ(Relay(device, 6, 0, 44), Exception(6, 1));
    Relay(device, 1, 0, 1);
    EXPECT_TRUE(device.AdapterConfigurationMode());

    const uint8_t writes[][2] = {{0, 44}, {1, 225}, {2, 0}, {13, 0}}; // address 300, 57600, ASCII
    for (const auto& w : writes) {
        EXPECT_EQ(Relay(device, 6, w[0], w[1]), (Bytes{69, 6, w[0], w[1]}));
    }
    for (const auto& w : writes) {
        EXPECT_EQ(Relay(device, 3, w[0]), (Bytes{69, 3, 0, w[1]}));
    }
    EXPECT_EQ(Relay(device, 6, 3, 9), Exception(6, 10)); // serial number is read-only
    EXPECT_EQ(Relay(device, 3, 14), Exception(3, 13));   // no such register
    EXPECT_EQ(Relay(device, 9), Exception(9, 1));        // unknown sub-function

    Relay(device, 2);
    EXPECT_FALSE(device.AdapterConfigurationMode());
    const AdapterRegisters registers = device.GetAdapterRegisters();
    EXPECT_EQ(registers[0], 44);
    EXPECT_EQ(registers[1] * 256 + registers[2], 57600);
}

// Firmware before 120411 takes register numbers as letters A to N; before 111121 it cannot be
// configured at all.
TEST(AnalyzerAdapter, FirmwareLetterRule) {
    struct Case {
        uint32_t firmware;
        uint8_t registerNumber;
        Bytes reply;
    };
    // Letters count from A as register 0, so N is 13. The rows sit on both sides of each limit:
    // 120411 takes 13 and refuses N, 111121 does the reverse, and 111120 refuses even a proper
    // letter with code 1.
    const Case cases[] = {
        {120411, 13, {69, 3, 0, 1}},  {120411, 'N', Exception(3, 13)},
        {111121, 'N', {69, 3, 0, 1}}, {111121, 13, Exception(3, 13)},
        {120410, 'A', {69, 3, 0, 1}}, {111120, 'N', Exception(3, 1)},
        {90101, 0, Exception(3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firmware << " register " << int(c.registerNumber));
        AnalyzerDevice device;
        device.SetAdapterFirmware(c.firmware);
        EXPECT_EQ(Relay(device, 3, c.registerNumber), c.reply);
    }
    AnalyzerDevice device;
    device.SetAdapterFirmware(111121);
    EXPECT_EQ(Relay(device, 0x21), (Bytes{69, 0x01, 0xB2, 0x11}));
    const AdapterRegisters registers = device.GetAdapterRegisters();
    // These registers hold the version as decimal pairs, 11 11 21, unlike the binary reply above,
    // where 0x01B211 is 111121.
    EXPECT_EQ((Bytes{registers[10], registers[11], registers[12]}), (Bytes{11, 11, 21}));
}

} // namespace
} // namespace analyzer::sim
