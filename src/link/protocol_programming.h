#pragma once

#include "link/protocol.h"

#include <cstdint>

namespace analyzer {

// The indicator plugged into the analyzer's programming socket. The analyzer passes the
// indicator's 64 bytes through a transfer buffer of its own (command 22, storing a byte, is in
// protocol_records.h); newer analyzers have a second set of transfer-buffer commands.
// Indexes are 0 to 63.

// Command 37 as programming sends it: the write keeps the analyzer silent for a while. The reset
// wizard waits no longer for it than for any other command.
constexpr ExchangeTimes IndicatorWriteProgrammingTimes{200, 500};
constexpr ExchangeTimes IndicatorWriteResetTimes{200, 100};

// The indicator type the analyzer reports: two numbers.
struct IndicatorTypeCode {
    uint8_t high = 0;
    uint8_t low = 0;
};

// Which transfer-buffer commands the analyzer speaks.
enum class TransferCommandSet { Older, Newer };

// Command 40: is an indicator plugged in?
Answer<bool> ReadIndicatorConnected(AnalyzerLink& link);
// Command 70: the plugged indicator's type.
Answer<IndicatorTypeCode> ReadIndicatorType(AnalyzerLink& link);
// Command 38: the analyzer's indicator-programming mode on.
// Command 39: the same mode off.
Answer<void> SetIndicatorProgrammingMode(AnalyzerLink& link, bool on);

// Command 23: one byte of the transfer buffer.
Answer<uint8_t> ReadTransferByte(AnalyzerLink& link, int index);
// Command 37: the transfer buffer into the indicator.
Answer<void> WriteTransferToIndicator(AnalyzerLink& link, ExchangeTimes times);
// Command 41: the indicator into the transfer buffer.
Answer<void> ReadIndicatorToTransfer(AnalyzerLink& link);

// Command 49: with all zeros, a probe: the not-recognised reply means the older set.
Answer<TransferCommandSet> ProbeTransferCommandSet(AnalyzerLink& link);
// Command 48: one byte into the transfer buffer (newer set).
Answer<void> StoreTransferByteNewer(AnalyzerLink& link, int index, uint8_t value);
// Command 49: one byte of the transfer buffer (newer set); the request carries the byte the
// caller expects there.
Answer<uint8_t> ReadTransferByteNewer(AnalyzerLink& link, int index, uint8_t expected);
// Command 54: the transfer buffer into the indicator (newer set).
Answer<void> WriteTransferToIndicatorNewer(AnalyzerLink& link);
// Command 59: one byte as the indicator now holds it (newer set).
Answer<uint8_t> ReadIndicatorByteNewer(AnalyzerLink& link, int index);

} // namespace analyzer
