#include "link/protocol_trace.h"

#include "link/analyzer_commands.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace analyzer {
namespace {

class TraceFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("trace.txt")); }
    QStringList lines() const {
        // Read while the trace is still open, so an event must have reached the file by the time
        // its call returns.
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    // Moscow time: the stamp carries its offset.
    QDateTime time{QDate(2024, 6, 1), QTime(10, 15, 2, 117), QTimeZone(3 * 3600)};
    ProtocolTrace trace{[this] {
        return time;
    }};
};

TEST_F(TraceFile, EachEventIsALineWithTimeDirectionCommandAndBytes) {
    QString error;
    ASSERT_TRUE(trace.Open(path(), QStringLiteral("analyzer-cli 12.05.17"), &error));
    trace.PortOpened(QStringLiteral("COM20"), QStringLiteral("/tmp/analyzer"));
    const uint8_t request[] = {34, 0, 0, 0};
    trace.Request(request);
    time = time.addMSecs(54);
    const uint8_t reply[] = {34, 0x01, 0x87, 0x1B};
    trace.Reply(34, reply);
    const std::vector<uint8_t> partial(1200, 0xA5);
    trace.ReplyMissing(Cmd::ReadMemory, std::span(partial).first(3), 32768);
    trace.Error(6, QStringLiteral("Нет связи$через СОМ порт."));
    trace.PortClosed(QStringLiteral("COM20"), QStringLiteral("no reply in 50 ms"));
    const uint8_t unknown[] = {200, 1, 2, 3};
    trace.Request(unknown);
    trace.SearchFailed({QStringLiteral("COM1 silent (opened, no analyzer answered)"),
                        QStringLiteral("COM3 busy")});
    trace.Close();
    trace.Request(unknown); // after the close: nowhere

    EXPECT_EQ(lines(),
              (QStringList{
                  "2024-06-01T10:15:02.117+03:00 trace  analyzer-cli 12.05.17 (> request to the "
                  "analyzer, < its reply)",
                  "2024-06-01T10:15:02.117+03:00 open   COM20 /tmp/analyzer",
                  "2024-06-01T10:15:02.117+03:00 >       34 ReadSerialNumber       22 00 00 00",
                  "2024-06-01T10:15:02.171+03:00 <       34 ReadSerialNumber       22 01 87 1B",
                  "2024-06-01T10:15:02.171+03:00 <        5 ReadMemory             3 of 32768 "
                  "bytes came, then nothing: A5 A5 A5",
                  "2024-06-01T10:15:02.171+03:00 error  6: Нет связи через СОМ порт.",
                  "2024-06-01T10:15:02.171+03:00 close  COM20: no reply in 50 ms",
                  "2024-06-01T10:15:02.171+03:00 >      200 ?                      C8 01 02 03",
                  "2024-06-01T10:15:02.171+03:00 search no analyzer found: COM1 silent (opened, "
                  "no analyzer answered); COM3 busy",
                  "2024-06-01T10:15:02.171+03:00 trace  analyzer-cli 12.05.17 stops the trace",
              }));
    EXPECT_FALSE(trace.IsOpen());
    EXPECT_EQ(trace.Path(), path());
}

TEST(TraceTimeStamp, IsoEightSixOhOneWithTheOffsetOfTheZone) {
    const QDate day(2027, 1, 2);
    const QTime at(14, 3, 5, 123);
    EXPECT_EQ(TraceTimeStamp(QDateTime(day, at, QTimeZone(3 * 3600))),
              "2027-01-02T14:03:05.123+03:00");
    EXPECT_EQ(TraceTimeStamp(QDateTime(day, at, QTimeZone(-(3 * 3600 + 30 * 60)))),
              "2027-01-02T14:03:05.123-03:30");
    EXPECT_EQ(TraceTimeStamp(QDateTime(day, at, QTimeZone::utc())),
              "2027-01-02T14:03:05.123+00:00");
    // The local time of the machine carries its own offset, whatever the zone.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
    EXPECT_TRUE(form.match(TraceTimeStamp(QDateTime::currentDateTime())).hasMatch());
}

TEST_F(TraceFile, AShortOrPartialReplyShowsItsBytesAndANotRecognisedReplySaysSo) {
    ASSERT_TRUE(trace.Open(path(), QStringLiteral("test"), nullptr));
    // The analyzer of the old command set refuses 67 with four bytes instead of the pages.
    const uint8_t refused[] = {0x43, 0xDE, 0xDE, 0xDE};
    trace.ReplyMissing(Cmd::ReadActiveRecords, refused, 2560);
    trace.Reply(Cmd::ReadSoftwareVersion, std::vector<uint8_t>{60, 0xDE, 0xDE, 0xDE});
    trace.Reply(Cmd::ReadSoftwareVersion, std::vector<uint8_t>{60, 0xDE, 0xDE, 0});
    std::vector<uint8_t> beyond(40);
    std::iota(beyond.begin(), beyond.end(), uint8_t{1});
    trace.ReplySurplus(Cmd::ReadSerialNumber, beyond);
    trace.ReplyMissing(Cmd::ReadPage, {}, 64);

    const QStringList written = lines();
    ASSERT_EQ(written.size(), 8);
    EXPECT_EQ(written[1].mid(30), "<       67 ReadActiveRecords      4 of 2560 bytes came, then "
                                  "nothing: 43 DE DE DE  not recognised");
    EXPECT_EQ(written[2].mid(30), "<       60 ReadSoftwareVersion    3C DE DE DE  not recognised");
    EXPECT_EQ(written[3].mid(30), "<       60 ReadSoftwareVersion    3C DE DE 00");
    EXPECT_EQ(written[4].mid(30), "<       34 ReadSerialNumber       40 bytes more than the reply "
                                  "came; not taken");
    EXPECT_TRUE(written[5].trimmed().startsWith("00000  01 02 03")) << written[5].toStdString();
    EXPECT_TRUE(written[6].trimmed().startsWith("00032  21 22")) << written[6].toStdString();
    EXPECT_EQ(written[7].mid(30), "<       15 ReadPage               0 of 64 bytes came, then "
                                  "nothing");
}

TEST_F(TraceFile, ARequestRelayedToTheAdapterAndItsReplyNameTheSubFunction) {
    ASSERT_TRUE(trace.Open(path(), QStringLiteral("test"), nullptr));
    const uint8_t read[] = {69, 3, 5, 0};
    trace.Request(read);
    const uint8_t value[] = {69, 3, 0, 7};
    trace.Reply(Cmd::AdapterRelay, value);
    const uint8_t type[] = {69, 0x24, 0, 0};
    trace.Request(type);
    const uint8_t refused[] = {69, 0xA4, 0, 11};
    trace.Reply(Cmd::AdapterRelay, refused);
    const uint8_t unknown[] = {69, 0x55, 0, 0};
    trace.Request(unknown);

    const QStringList written = lines().mid(1);
    EXPECT_EQ(written,
              (QStringList{
                  "2024-06-01T10:15:02.117+03:00 >       69 AdapterRelay           45 03 05 00  "
                  "ReadRegister",
                  "2024-06-01T10:15:02.117+03:00 <       69 AdapterRelay           45 03 00 07  "
                  "ReadRegister",
                  "2024-06-01T10:15:02.117+03:00 >       69 AdapterRelay           45 24 00 00  "
                  "DeviceType",
                  "2024-06-01T10:15:02.117+03:00 <       69 AdapterRelay           45 A4 00 0B  "
                  "DeviceType exception 11",
                  "2024-06-01T10:15:02.117+03:00 >       69 AdapterRelay           45 55 00 00  ?",
              }));
}

TEST_F(TraceFile, ALongReplyGoesOnLinesOfThirtyTwoBytesWithTheirOffsets) {
    ASSERT_TRUE(trace.Open(path(), QStringLiteral("test"), nullptr));
    std::vector<uint8_t> page(70);
    std::iota(page.begin(), page.end(), uint8_t{0});
    trace.Reply(Cmd::ReadPage, page);
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 5);
    const QString indent(37, QLatin1Char(' '));
    EXPECT_EQ(written[1],
              "2024-06-01T10:15:02.117+03:00 <       15 ReadPage               70 bytes");
    EXPECT_EQ(written[2], indent + "00000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 "
                                   "12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    EXPECT_TRUE(written[3].startsWith(indent + "00032  20 21 22"));
    EXPECT_EQ(written[4], indent + "00064  40 41 42 43 44 45");
}

TEST_F(TraceFile, RunsAppendToOneFileAndAnUnwritablePathIsRefused) {
    ASSERT_TRUE(trace.Open(path(), QStringLiteral("first"), nullptr));
    ProtocolTrace second([this] { return time; });
    ASSERT_TRUE(second.Open(path(), QStringLiteral("second"), nullptr));
    EXPECT_EQ(lines().size(), 2);
    EXPECT_TRUE(lines()[1].contains(QStringLiteral("trace  second")));

    ProtocolTrace refused;
    QString error;
    EXPECT_FALSE(refused.Open(dir.filePath(QStringLiteral("no/folder/trace.txt")),
                              QStringLiteral("x"), &error));
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_TRUE(error.startsWith(dir.filePath(QStringLiteral("no/folder/trace.txt"))));
    refused.Request(std::vector<uint8_t>{5, 0, 0, 0}); // nowhere to go, and no harm
}

TEST(CommandName, EveryCommandOfTheTableHasItsConstantsName) {
    EXPECT_EQ(CommandName(Cmd::ReadMemory), QStringLiteral("ReadMemory"));
    EXPECT_EQ(CommandName(Cmd::ReadActiveRecords), QStringLiteral("ReadActiveRecords"));
    EXPECT_EQ(CommandName(Cmd::Identify), QStringLiteral("Identify"));
    // 0 and 100 are not in the table either, and get the same question mark as an unknown request
    // in the trace.
    EXPECT_EQ(CommandName(0), QStringLiteral("?"));
    EXPECT_EQ(CommandName(100), QStringLiteral("?"));
}

} // namespace
} // namespace analyzer
