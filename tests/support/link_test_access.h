#pragma once

#include "link/analyzer_link.h"

namespace analyzer {

// States of the link that no operation reaches through its interface, planted or looked at by
// tests: a reply in the buffer, a search under way, a port let go of behind the link's back,
// the port's input queue.
struct LinkTestAccess {
    static std::array<uint8_t, AnalyzerLink::ReplyBufferSize>& ReplyBuffer(AnalyzerLink& link) {
        return link.replyBuffer_;
    }
    static SerialPort& Port(AnalyzerLink& link) { return link.port_; }
    static void SetSearchInProgress(AnalyzerLink& link, bool running) {
        link.searchInProgress_ = running;
    }
    static void ForgetFoundPort(AnalyzerLink& link) { link.foundPort_ = 0; }
};

} // namespace analyzer
