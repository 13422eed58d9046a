#pragma once

#include <cstdint>
#include <optional>

namespace analyzer {

class AnalyzerLink;

// The conversations with the indicator plugged into the analyzer's programming socket. The
// analyzer passes the indicator's 64 bytes through a transfer buffer of its own; newer analyzers
// have a second set of transfer-buffer commands. Each function is one exchange: a failure leaves
// LinkError set for the caller to show, and nothing else.

// The indicator type the analyzer reports: two numbers.
struct IndicatorTypeCode {
    uint8_t high = 0;
    uint8_t low = 0;
};

// Which transfer-buffer commands the analyzer speaks.
enum class TransferCommandSet { Older, Newer };

// Command 40: is an indicator plugged in?
std::optional<bool> AskIndicatorConnected(AnalyzerLink& link);
// Command 70: the plugged indicator's type.
std::optional<IndicatorTypeCode> AskIndicatorType(AnalyzerLink& link);
// Commands 38 and 39: the analyzer's indicator-programming mode on or off.
bool SetIndicatorProgrammingMode(AnalyzerLink& link, bool on);
// Command 69 with sub-function 2: the RS485 adapter leaves its configuration mode.
bool EndAdapterConfiguration(AnalyzerLink& link);

// Command 22: one byte into the transfer buffer.
bool StoreTransferByte(AnalyzerLink& link, uint8_t index, uint8_t value);
// Command 23: one byte of the transfer buffer.
std::optional<uint8_t> ReadTransferByte(AnalyzerLink& link, uint8_t index);
// Command 37: the transfer buffer into the indicator. Writing takes the analyzer a while; the
// caller says how long a silence of the line is still no failure.
bool WriteTransferToIndicator(AnalyzerLink& link, int stallMs);
// Command 41: the indicator into the transfer buffer.
bool ReadIndicatorToTransfer(AnalyzerLink& link);

// Command 49 with all zeros: the not-recognised reply means the older set.
std::optional<TransferCommandSet> ProbeTransferCommandSet(AnalyzerLink& link);
// Command 48 (newer set): one byte into the transfer buffer.
bool StoreTransferByteNewer(AnalyzerLink& link, uint8_t index, uint8_t value);
// Command 49 (newer set): one byte of the transfer buffer; the request carries the byte the
// caller expects there.
std::optional<uint8_t> ReadTransferByteNewer(AnalyzerLink& link, uint8_t index, uint8_t expected);
// Command 54 (newer set): the transfer buffer into the indicator.
bool WriteTransferToIndicatorNewer(AnalyzerLink& link);
// Command 59 (newer set): one byte as the indicator now holds it.
std::optional<uint8_t> ReadIndicatorByteNewer(AnalyzerLink& link, uint8_t index);

} // namespace analyzer
