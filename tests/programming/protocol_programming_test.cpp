// The indicator conversations against the simulator: the request each one puts on the line, in
// literal bytes, and the value it makes of the reply.
#include "link/protocol_programming.h"
#include "link/protocol_records.h"
#include "programming_fixture.h"

#include <functional>

namespace analyzer::test {
namespace {

// Checks each indicator conversation at the level of its requests, written as a command code and
// three parameters, together with the decoded answer. The constructor fills the simulated
// indicator with a few recognisable bytes and connects; Sent then empties the log, runs one
// conversation and returns exactly what that conversation sent. The conversations of the first
// test build on each other through the device's transfer buffer and the indicator's memory, so
// their order matters. The other tests cover older firmware, an absent indicator and a silent
// line.
class ProtocolProgrammingTest : public ProgrammingTest {
protected:
    ProtocolProgrammingTest() {
        IndicatorImage indicator{};
        indicator[0] = 24;
        indicator[50] = 57;
        indicator[63] = 0xA5;
        device.SetIndicatorMemory(indicator);
        device.SetIndicatorType(3, 14);
        // Connecting comes last and clears the log, so the search for the analyzer does not show
        // up in a test.
        Connect();
    }

    // The requests of one conversation.
    std::vector<Request> Sent(const std::function<void()>& conversation) {
        device.ClearLog();
        conversation();
        return device.RequestLog();
    }

    AnalyzerLink& link = session.link;
};

TEST_F(ProtocolProgrammingTest, IndicatorConversations) {
    Answer<bool> connected;
    EXPECT_EQ(Sent([&] { connected = ReadIndicatorConnected(link); }),
              (std::vector<Request>{{40, 0, 0, 0}}));
    EXPECT_TRUE(connected.ok() && connected.value);

    Answer<IndicatorTypeCode> type;
    EXPECT_EQ(Sent([&] { type = ReadIndicatorType(link); }), (std::vector<Request>{{70, 0, 0, 0}}));
    EXPECT_EQ(type.value.high, 3);
    EXPECT_EQ(type.value.low, 14);

    EXPECT_EQ(Sent([&] { SetIndicatorProgrammingMode(link, true); }),
              (std::vector<Request>{{38, 0, 0, 0}}));
    EXPECT_EQ(Sent([&] { ReadIndicatorToTransfer(link); }), (std::vector<Request>{{41, 0, 0, 0}}));

    Answer<uint8_t> byte;
    EXPECT_EQ(Sent([&] { byte = ReadTransferByte(link, 50); }),
              (std::vector<Request>{{23, 0, 50, 0}}));
    EXPECT_EQ(byte.value, 57);
    EXPECT_EQ(Sent([&] { byte = ReadTransferByteNewer(link, 63, 0x11); }),
              (std::vector<Request>{{49, 0, 63, 0x11}}));
    EXPECT_EQ(byte.value, 0xA5);

    EXPECT_EQ(Sent([&] { StoreTransferByteNewer(link, 5, 7); }),
              (std::vector<Request>{{48, 0, 5, 7}}));
    EXPECT_EQ(Sent([&] { WriteTransferToIndicatorNewer(link); }),
              (std::vector<Request>{{54, 0, 0, 0}}));
    EXPECT_EQ(Sent([&] { byte = ReadIndicatorByteNewer(link, 5); }),
              (std::vector<Request>{{59, 0, 5, 0}}));
    EXPECT_EQ(byte.value, 7);
    EXPECT_EQ(Sent([&] { WriteTransferToIndicator(link, IndicatorWriteProgrammingTimes); }),
              (std::vector<Request>{{37, 0, 0, 0}}));

    EXPECT_EQ(Sent([&] { SetIndicatorProgrammingMode(link, false); }),
              (std::vector<Request>{{39, 0, 0, 0}}));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(ProtocolProgrammingTest, ProbeTellsTheCommandSets) {
    Answer<TransferCommandSet> set;
    // The probe costs a single request, a read of buffer byte 0 with the newer command.
    EXPECT_EQ(Sent([&] { set = ProbeTransferCommandSet(link); }),
              (std::vector<Request>{{49, 0, 0, 0}}));
    EXPECT_EQ(set.value, TransferCommandSet::Newer);
    EXPECT_TRUE(set.recognised);

    // On older firmware the same probe still succeeds. The missing command is an answer about the
    // command set and not a link failure.
    device.SetOldFirmware(true);
    set = ProbeTransferCommandSet(link);
    EXPECT_TRUE(set.ok());
    EXPECT_EQ(set.value, TransferCommandSet::Older);
}

TEST_F(ProtocolProgrammingTest, AnythingButTheMarkMeansNoIndicator) {
    device.SetIndicatorConnected(false);
    const auto connected = ReadIndicatorConnected(link);
    EXPECT_TRUE(connected.ok());
    EXPECT_FALSE(connected.value);

    device.SetNoReply(true);
    const auto silent = ReadIndicatorConnected(link);
    EXPECT_FALSE(silent.ok());
    EXPECT_EQ(silent.code, session.link.LinkError());
    session.link.ShowLinkError();
}

} // namespace
} // namespace analyzer::test
