#pragma once

#include "database/indicator_record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {

class Session;

enum class LoadResult {
    Loaded, // every record merged
    TableFull, // stopped at "База данных переполнена!"; records merged before stay
    LinkFailed, // LinkError holds the code; the table is unchanged
    BadCount,   // the analyzer reported more active records than its memory holds
};

// Reads every record of the analyzer and merges it into IndicatorBase.
LoadResult LoadFromAnalyzer(Session& session);
// New command set: the active records packed into the read buffer (32768 bytes) from offset 0,
// zeros after them.
LoadResult ReadActiveRecords(Session& session, std::vector<uint8_t>& readBuffer);
// Rewrites the date slots 0..15 of the analyzer's page of an indicator from a table row. A failed
// exchange, a page not found or a write the analyzer does not know leaves LinkError set.
void UpdateAnalyzerRecord(Session& session, uint32_t idNumber, int tableRow);
// The records of the 500 pages of the read buffer (staging record k at index k - 1).
std::vector<IndicatorRecord> DecodeReadBuffer(std::span<const uint8_t> readBuffer,
                                              uint32_t analyzerNumber);
// Merges staging records into the table by identification number (MergeRecords), asking about
// outdated copies in the analyzer; the counts go to LastMerge.
LoadResult MergeStagingRecords(Session& session, std::span<const IndicatorRecord> staging);

// The menu items: MenuItem21Click / MenuItem62Click ...
void ReadAnalyzerIntoTable(Session& session);
// ... and MenuItem24Click / MenuItem63Click, which load the database file first.
void LoadDatabaseAndAnalyzer(Session& session);

} // namespace analyzer
