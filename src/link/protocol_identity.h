#pragma once

#include "link/protocol.h"
#include "util/dates.h"

#include <array>
#include <cstdint>
#include <span>

namespace analyzer {

// Who the analyzer is: identification text, serial number, software version, date of
// manufacture.

// Command 34 as the service functions send it; the port search and the load wait longer.
constexpr ExchangeTimes SerialNumberTimes{100, 200};
constexpr ExchangeTimes SerialNumberLoadTimes{200, 200};

// The three bytes of the software version, shown as two-digit parts joined by ".".
using SoftwareVersion = std::array<uint8_t, 3>;

// Command 34: the analyzer's serial number (24-bit).
Answer<uint32_t> ReadSerialNumber(AnalyzerLink& link, ExchangeTimes times = SerialNumberTimes);
// Command 60: the software version; not recognised by the old command set.
Answer<SoftwareVersion> ReadSoftwareVersion(AnalyzerLink& link);
// Command 47: the date of manufacture, year after 2000, month, day.
Answer<DateSlot> ReadManufactureDate(AnalyzerLink& link);

// The reply to the identification request (command 255, sent by the port search itself): true
// when, without the spaces around it, it is the identification literal. Any other byte, 0
// included, makes it a different text.
bool IsIdentificationReply(std::span<const uint8_t> reply);

} // namespace analyzer
