#pragma once

#include "link/analyzer_memory.h"
#include "link/protocol.h"

#include <cstdint>
#include <vector>

namespace analyzer {

// The analyzer's memory and its record pages: whole memory, single pages and bytes, the
// transfer buffer's way into a page, and the record bookkeeping of the new command set.
// Page numbers are 0 to 499, addresses 0 to 32767.

// Command 5: the whole memory, address 0 first (the old command set and the memory windows).
Answer<MemoryImage> ReadMemory(AnalyzerLink& link);
// Command 15: the 64 bytes of one page.
Answer<RecordPage> ReadPage(AnalyzerLink& link, int page);
// Command 29: the identification number stored in a page; 0 for a free page.
Answer<uint32_t> ReadPageIdNumber(AnalyzerLink& link, int page);

// Command 14 as clearing the memory and deleting a record send it.
constexpr ExchangeTimes ClearAllPagesTimes{100, 100};
constexpr ExchangeTimes DeletePageTimes{200, 200};
// Command 14: clears a page; the value is false when the analyzer reports it was not cleared.
Answer<bool> ClearPage(AnalyzerLink& link, int page, ExchangeTimes times);

// Command 21: writes one memory byte.
Answer<void> WriteMemoryByte(AnalyzerLink& link, int address, uint8_t value);
// Command 22: stores one byte (index 0 to 63) of the analyzer's 64-byte transfer buffer; also
// the first step of programming an indicator.
Answer<void> StoreTransferByte(AnalyzerLink& link, int index, uint8_t value);
// Command 24: the analyzer stores its transfer buffer in a page.
Answer<void> StoreTransferInPage(AnalyzerLink& link, int page);

// Command 64 as loading sends it; the service information and the memory map wait less.
constexpr ExchangeTimes ActiveCountLoadTimes{200, 200};
constexpr ExchangeTimes ActiveCountServiceTimes{100, 200};
// Command 64: the number of active records.
Answer<int> ReadActiveRecordCount(AnalyzerLink& link, ExchangeTimes times = ActiveCountLoadTimes);
// Command 67: the pages of the count active records, packed in page order (count x 64 bytes).
Answer<std::vector<uint8_t>> ReadPackedRecords(AnalyzerLink& link, int count);
// Command 68: the activity flag of every page.
Answer<ActivityFlags> ReadActivityFlags(AnalyzerLink& link);

// Command 61: a page was deleted; the analyzer counts one active record less.
Answer<void> CountRecordDeleted(AnalyzerLink& link);
// Command 62: a new page was stored; the analyzer counts one active record more.
Answer<void> CountRecordStored(AnalyzerLink& link);
// Command 63: every page was cleared; the analyzer resets its record bookkeeping.
Answer<void> CountRecordsCleared(AnalyzerLink& link);
// Command 65: marks a page active or inactive.
Answer<void> MarkPageActive(AnalyzerLink& link, int page, bool active);

} // namespace analyzer
