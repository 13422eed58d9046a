#pragma once

#include "link/analyzer_commands.h"

#include <cstdint>

namespace analyzer::sim {

// The length of the reply the program waits for after a command, for the tools that cut or
// stand in for replies; command 67 answers one page for each active record.
constexpr int ReplyLengthOf(uint8_t command, int activeRecords) {
    switch (command) {
    case Cmd::ReadMemory:
        return ReplyLength::Memory;
    case Cmd::ReadPage:
        return ReplyLength::Page;
    case Cmd::ReadActivityFlags:
        return ReplyLength::ActivityFlags;
    case Cmd::Identify:
        return ReplyLength::Identification;
    case Cmd::ReadActiveRecords:
        return activeRecords * ReplyLength::Page;
    default:
        return ReplyLength::Short;
    }
}

} // namespace analyzer::sim
