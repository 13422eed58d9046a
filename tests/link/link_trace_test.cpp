// The protocol trace where the link meets the line: what the analyzer received and sent, as the
// trace file tells it.
#include "link/analyzer_commands.h"
#include "link/protocol_adapter.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "link/protocol_trace.h"

#include "link_fixture.h"
#include "support/link_test_access.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace analyzer::test {
namespace {

class LinkTrace : public ::testing::Test, protected LinkRig<> {
protected:
    LinkTrace() {
        QString error;
        EXPECT_TRUE(trace.Open(tracePath(), QStringLiteral("test"), &error)) << error.toStdString();
        link.SetTrace(&trace);
    }
    ~LinkTrace() override { link.ClosePort(); }

    QString tracePath() const { return ports.dir.file(QStringLiteral("trace.txt")); }
    // The lines of one kind of event, without the time stamp and the event's column.
    QStringList Events(const QString& event) const {
        QFile file(tracePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList found;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // The time stamp, a space, the event in a column of seven, the text.
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (!line.startsWith(QLatin1Char(' ')) && rest.left(7).trimmed() == event) {
                found << rest.mid(7);
            }
        }
        return found;
    }

    ProtocolTrace trace;
};

TEST_F(LinkTrace, EveryRequestTheAnalyzerGotAndEveryReplyIsInTheTrace) {
    device.FillSample(5, 1);
    Serve();
    const Answer<RecordPage> page = ReadPage(link, 2);
    ASSERT_TRUE(page.ok());
    link.ClosePort();

    // The requests in the order the analyzer received them, byte for byte.
    QStringList received;
    for (const auto& request : device.RequestLog()) {
        received << QStringLiteral("%1 %2 %3")
                        .arg(int{request[0]}, 3)
                        .arg(CommandName(request[0]), -22)
                        .arg(HexBytes(request));
    }
    EXPECT_EQ(Events(QStringLiteral(">")), received);
    EXPECT_EQ(received.first(), QStringLiteral("255 Identify               FF 00 00 FF"));

    // The 64-byte page: a line of its own, then its bytes with their offsets.
    const QStringList replies = Events(QStringLiteral("<"));
    ASSERT_EQ(replies.size(), received.size());
    EXPECT_EQ(replies.last(), QStringLiteral(" 15 ReadPage               64 bytes"));
    QFile file(tracePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const qsizetype at =
        lines.indexOf(QRegularExpression(QStringLiteral(".* 15 ReadPage .*64 bytes")));
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at + 1].trimmed(),
              QStringLiteral("00000  ") + HexBytes(std::span(page.value).first(32)));
    EXPECT_EQ(lines[at + 2].trimmed(),
              QStringLiteral("00032  ") + HexBytes(std::span(page.value).last(32)));

    EXPECT_EQ(Events(QStringLiteral("open")),
              QStringList{QStringLiteral("COM1 ") + ports.dir.file(QStringLiteral("analyzer"))});
    EXPECT_EQ(Events(QStringLiteral("close")),
              QStringList{QStringLiteral("COM1: released by the program")});
    EXPECT_TRUE(Events(QStringLiteral("error")).isEmpty());
}

TEST_F(LinkTrace, TheAdaptersConversationsNameTheirSubFunctionsAndExceptions) {
    device.SetAdapterTypeException(11);
    Serve();
    ASSERT_TRUE(ReadAdapterFirmware(link).ok());
    ASSERT_TRUE(ReadAdapterType(link).ok());
    QStringList requests = Events(QStringLiteral(">"));
    QStringList replies = Events(QStringLiteral("<"));
    ASSERT_GE(requests.size(), 2);
    ASSERT_EQ(replies.size(), requests.size());
    // Counted from the end, because the search for the analyzer puts its own requests first. 45 is
    // command 69 in hex, and the next byte, 21, is the sub-function the trace names.
    EXPECT_TRUE(
        requests[requests.size() - 2].endsWith(QStringLiteral("45 21 00 00  FirmwareVersion")))
        << requests[requests.size() - 2].toStdString();
    EXPECT_TRUE(replies[replies.size() - 2].endsWith(QStringLiteral("  FirmwareVersion")));
    EXPECT_TRUE(requests.last().endsWith(QStringLiteral("45 24 00 00  DeviceType")));
    // The reply repeats sub-function 24 with the high bit set, 24 + 80 = A4 in hex, and 0B is the
    // exception number 11. ReadAdapterType still counts such an answer as ok.
    EXPECT_EQ(replies.last(),
              QStringLiteral(" 69 AdapterRelay           45 A4 00 0B  DeviceType exception 11"));
}

TEST_F(LinkTrace, AStalledReplyIsTracedWithWhatCameTheCloseAndTheFailure) {
    Serve();
    ASSERT_TRUE(ReadSerialNumber(link).ok());
    device.FillSample(3, 7);
    const auto page = device.Memory();
    device.SetStallAfter(10);
    EXPECT_EQ(ReadPage(link, 0).code, LinkCode::NoConnection);
    // The bytes that did come, as they came.
    EXPECT_EQ(Events(QStringLiteral("<")).last(),
              QStringLiteral(" 15 ReadPage               10 of 64 bytes came, then nothing: ") +
                  HexBytes(std::span(page).first(10)));
    EXPECT_EQ(Events(QStringLiteral("close")),
              QStringList{QStringLiteral("COM1: the reply stopped for 200 ms")});
    EXPECT_EQ(Events(QStringLiteral("error")),
              QStringList{QStringLiteral("6: Нет связи через СОМ порт.")});
}

// The one fact a maintainer needs of a refused read of the records: the analyzer's four bytes.
TEST_F(LinkTrace, AShortRefusalOfALongReadIsTracedWithItsBytes) {
    Serve();
    ASSERT_TRUE(ReadSerialNumber(link).ok());
    device.SetNotRecognised({Cmd::ReadActiveRecords});
    link.Exchange(Cmd::ReadActiveRecords, 0, 0, 0, 40 * 64, 200, 500);
    EXPECT_EQ(link.LinkError(), LinkCode::NoConnection);
    EXPECT_EQ(Events(QStringLiteral("<")).last(),
              QStringLiteral(" 67 ReadActiveRecords      4 of 2560 bytes came, then nothing: "
                             "43 DE DE DE  not recognised"));
    EXPECT_EQ(Events(QStringLiteral("close")).last(),
              QStringLiteral("COM1: the reply stopped for 500 ms"));
}

TEST_F(LinkTrace, ASearchThatFindsNothingShowsWhatItTried) {
    device.SetNoReply(true);
    Serve();
    link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
    EXPECT_EQ(link.LinkError(), LinkCode::AnalyzerNotFound);
    const QString path = ports.dir.file(QStringLiteral("analyzer"));
    EXPECT_TRUE(Events(QStringLiteral("probe"))
                    .contains(QStringLiteral("COM1 ") + path + QStringLiteral(": free")));
    EXPECT_EQ(Events(QStringLiteral(">")),
              QStringList{QStringLiteral("255 Identify               FF 00 00 FF")});
    EXPECT_EQ(
        Events(QStringLiteral("<")),
        QStringList{QStringLiteral("255 Identify               0 of 32 bytes came, then nothing")});
    EXPECT_EQ(Events(QStringLiteral("close")),
              QStringList{QStringLiteral("COM1: no reply in 50 ms")});
    // The error's text is the same whatever the cause; the search line tells it.
    EXPECT_EQ(Events(QStringLiteral("search")),
              QStringList{
                  QStringLiteral("no analyzer found: COM1 silent (opened, no analyzer answered)")});
    EXPECT_EQ(Events(QStringLiteral("error")),
              QStringList{QStringLiteral("86: Ошибка открытия порта или устройство не готово.")});
}

TEST_F(LinkTrace, BytesWaitingBeforeARequestAreDroppedAndBytesBeyondAReplyRefuseIt) {
    Serve();
    ASSERT_TRUE(ReadSerialNumber(link).ok());

    // A late reply on the open port: the next request drops it and gets its own answer.
    ASSERT_TRUE(server.SendUnasked({60, 0x16, 0x0A, 0x01, 0x55}));
    QElapsedTimer waited;
    waited.start();
    while (LinkTestAccess::Port(link).InputCount() < 5 && waited.elapsed() < 5000) {
        clock.sleepStep();
    }
    const Answer<uint32_t> serial = ReadSerialNumber(link);
    ASSERT_TRUE(serial.ok());
    EXPECT_EQ(serial.value, device.SerialNumber());
    EXPECT_EQ(LinkTestAccess::Port(link).InputCount(), 0u);
    EXPECT_EQ(Events(QStringLiteral("drop")),
              QStringList{QStringLiteral("5 bytes waiting before the request, dropped: "
                                         "3C 16 0A 01 55")});

    // A reply with bytes behind it may not be this request's: refused, the port closed.
    device.SetReplySource([](const sim::Request&, std::vector<uint8_t> reply) {
        reply.insert(reply.end(), {1, 2, 3});
        return reply;
    });
    EXPECT_EQ(ReadSerialNumber(link).code, LinkCode::NoConnection);
    EXPECT_FALSE(link.Port().PortIsOpen);
    EXPECT_EQ(link.FoundPort(), 0);
    EXPECT_EQ(Events(QStringLiteral("<")).last(),
              QStringLiteral(" 34 ReadSerialNumber       3 bytes more than the reply came; not "
                             "taken: 01 02 03"));
    EXPECT_EQ(Events(QStringLiteral("close")).last(),
              QStringLiteral("COM1: more bytes came than the reply"));
    EXPECT_EQ(Events(QStringLiteral("error")),
              QStringList{QStringLiteral("6: Нет связи через СОМ порт.")});

    // The next exchange finds the analyzer afresh.
    device.SetReplySource({});
    link.TakeLinkError();
    const Answer<uint32_t> again = ReadSerialNumber(link);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value, device.SerialNumber());
}

} // namespace
} // namespace analyzer::test
