#pragma once

#include "link/analyzer_commands.h"
#include "link/link_errors.h"

#include <array>
#include <cstdint>
#include <span>

namespace analyzer {

class AnalyzerLink;

// The analyzer protocol: one function per conversation with the analyzer, grouped by subsystem
// in the protocol_*.h files. Each takes the link, sends its request through Exchange and returns
// an Answer: the LinkError code the exchange left and the reply decoded. No texts, no dialogs;
// the operations that call them own what the person sees.

// The send wait and the stall period of one exchange, in milliseconds.
struct ExchangeTimes {
    int sendWaitMs;
    int stallMs;
};

// What one conversation brought back. A failure stays in LinkError as well, where it blocks the
// next exchange until ShowLinkError has shown it.
template <typename T>
struct Answer {
    int code = LinkCode::None; // LinkError after the exchange; value holds nothing unless 0
    bool recognised = true;    // false: a 4-byte reply of 222, 222, 222 (unknown command)
    T value{};

    bool ok() const { return code == LinkCode::None; }
};

// A conversation whose reply carries no data.
template <>
struct Answer<void> {
    int code = LinkCode::None;
    bool recognised = true;

    bool ok() const { return code == LinkCode::None; }
};

// The bytes of a page number or a memory address as a request carries them in p1 and p2.
constexpr uint8_t HighByte(int value) {
    return static_cast<uint8_t>(value >> 8);
}
constexpr uint8_t LowByte(int value) {
    return static_cast<uint8_t>(value);
}

// A 4-byte reply: byte 0 means nothing, bytes 1 to 3 carry the answer, big-endian.
using ShortReply = std::array<uint8_t, ReplyLength::Short>;

// Bytes 1, 2, 3 as one number.
constexpr uint32_t ReplyNumber24(const ShortReply& reply) {
    return uint32_t{reply[1]} << 16 | uint32_t{reply[2]} << 8 | reply[3];
}
// Bytes 2, 3 as one number.
constexpr uint16_t ReplyNumber16(const ShortReply& reply) {
    return static_cast<uint16_t>(reply[2] << 8 | reply[3]);
}
// Bytes 1 to 3 all 222: the analyzer does not know the command.
constexpr bool IsNotRecognisedReply(const ShortReply& reply) {
    return reply[1] == NotRecognisedByte && reply[2] == NotRecognisedByte &&
           reply[3] == NotRecognisedByte;
}

// The request and reply of one conversation as the protocol functions send them.
struct ProtocolRequest {
    uint8_t command;
    uint8_t p1 = 0;
    uint8_t p2 = 0;
    uint8_t p3 = 0;
};

// Sends a request with a 4-byte reply; the reply bytes with the code.
Answer<ShortReply> AskShort(AnalyzerLink& link, ProtocolRequest request, ExchangeTimes times);
// Sends a request with a longer reply of replyLength bytes, which are left in the link's
// ReplyBuffer; the code alone.
Answer<void> AskLong(AnalyzerLink& link, ProtocolRequest request, int replyLength,
                     ExchangeTimes times);
// The first bytes of the last reply.
std::span<const uint8_t> LastReply(const AnalyzerLink& link, int length);

} // namespace analyzer
