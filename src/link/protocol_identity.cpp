#include "link/protocol_identity.h"

#include <QByteArrayView>

namespace analyzer {

namespace {

constexpr ExchangeTimes IdentityTimes{100, 200};

} // namespace

// Command 34: the serial number read.
Answer<uint32_t> ReadSerialNumber(AnalyzerLink& link, ExchangeTimes times) {
    const auto reply = AskShort(link, {Cmd::ReadSerialNumber}, times);
    return {reply.code, reply.recognised, ReplyNumber24(reply.value)};
}

// Command 60: the software version.
Answer<SoftwareVersion> ReadSoftwareVersion(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadSoftwareVersion}, IdentityTimes);
    return {reply.code, reply.recognised, {reply.value[1], reply.value[2], reply.value[3]}};
}

// Command 47: the date of manufacture read.
Answer<DateSlot> ReadManufactureDate(AnalyzerLink& link) {
    const auto reply = AskShort(link, {Cmd::ReadManufactureDate}, IdentityTimes);
    return {reply.code, reply.recognised, {reply.value[1], reply.value[2], reply.value[3]}};
}

bool IsIdentificationReply(std::span<const uint8_t> reply) {
    size_t begin = 0;
    size_t end = reply.size();
    while (begin < end && reply[begin] == ' ') {
        ++begin;
    }
    // Stopping at begin keeps a reply of spaces alone, or an empty one, from running below its
    // start.
    while (end > begin && reply[end - 1] == ' ') {
        --end;
    }
    const QByteArrayView text(reinterpret_cast<const char*>(reply.data()) + begin,
                              static_cast<qsizetype>(end - begin));
    return text == IdentificationLiteral;
}

} // namespace analyzer
