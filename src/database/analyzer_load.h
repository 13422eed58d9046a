#pragma once

#include "database/indicator_record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analyzer {

struct DatabaseContext;

enum class LoadResult {
    Loaded, // every record merged
    TableFull, // stopped at "База данных переполнена!"; records merged before stay
    LinkFailed, // LinkError holds the code; the table is unchanged
    BadCount,   // the analyzer reported more active records than its memory holds
};

// Reads every record of the analyzer and merges it into IndicatorBase.
LoadResult LoadFromAnalyzer(const DatabaseContext& context);
// New command set: the active records packed into the read buffer (32768 bytes) from offset 0,
// zeros after them.
LoadResult ReadActiveRecords(const DatabaseContext& context, std::vector<uint8_t>& readBuffer);
// Rewrites the date slots 0..15 of the analyzer's page of an indicator from a table row. A failed
// exchange, a page not found or a write the analyzer does not know leaves LinkError set.
void UpdateAnalyzerRecord(const DatabaseContext& context, uint32_t idNumber, int tableRow);
// The records of the 500 pages of the read buffer (staging record k at index k - 1).
std::vector<IndicatorRecord> DecodeReadBuffer(std::span<const uint8_t> readBuffer,
                                              uint32_t analyzerNumber);
// Merges staging records into the table by identification number (MergeRecords), asking about
// outdated copies in the analyzer; the counts go to LastMerge.
LoadResult MergeStagingRecords(const DatabaseContext& context,
                               std::span<const IndicatorRecord> staging);

// The menu items: MenuItem21Click / MenuItem62Click ...
void ReadAnalyzerIntoTable(const DatabaseContext& context);
// ... and MenuItem24Click / MenuItem63Click, which load the database file first.
void LoadDatabaseAndAnalyzer(const DatabaseContext& context);

} // namespace analyzer
