#include "link/protocol.h"

#include "link/analyzer_link.h"

#include <algorithm>

namespace analyzer {

Answer<ShortReply> AskShort(AnalyzerLink& link, ProtocolRequest request, ExchangeTimes times) {
    link.Exchange(request.command, request.p1, request.p2, request.p3, ReplyLength::Short,
                  times.sendWaitMs, times.stallMs);
    Answer<ShortReply> answer;
    answer.code = link.LinkError();
    if (answer.ok()) {
        std::copy_n(link.ReplyBuffer().begin(), ReplyLength::Short, answer.value.begin());
        answer.recognised = !IsNotRecognisedReply(answer.value);
    }
    return answer;
}

Answer<void> AskLong(AnalyzerLink& link, ProtocolRequest request, int replyLength,
                     ExchangeTimes times) {
    link.Exchange(request.command, request.p1, request.p2, request.p3, replyLength,
                  times.sendWaitMs, times.stallMs);
    return Answer<void>{link.LinkError(), true};
}

std::span<const uint8_t> LastReply(const AnalyzerLink& link, int length) {
    length = std::clamp(length, 0, AnalyzerLink::ReplyBufferSize);
    return {link.ReplyBuffer().data(), static_cast<size_t>(length)};
}

} // namespace analyzer
