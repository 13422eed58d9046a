#pragma once

#include "memory/memory_layout.h"

#include <optional>

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;

// An exchange is waiting for its reply (the windows stay live meanwhile): what would start
// another one does nothing then, and the status panel says why.
bool AnalyzerBusy(AnalyzerLink& link, Operator& op);

// The whole memory for the dump (command 5), the progress bar following the bytes. False after
// a link error, which has been shown with "Ошибка  [code]" in the status; image unchanged then.
bool ReadWholeMemory(AnalyzerLink& link, Operator& op, MemoryImage& image);

// The record pages for the memory map: an analyzer of the new command set sends its active
// records packed, placed into their pages by its activity flags; an old one its whole memory.
// None after a link error (shown) or an active count no memory holds (reported).
std::optional<RecordArea> ReadMapRecords(AnalyzerLink& link, Operator& op, Clock& clock);

} // namespace analyzer
