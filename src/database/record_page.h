#pragma once

#include "database/indicator_record.h"
#include "memory/memory_layout.h"

#include <span>

namespace analyzer {

// An analyzer record page (big-endian) as a database record read from the analyzer with the
// given serial number; text and wall thickness empty.
IndicatorRecord RecordFromPage(std::span<const uint8_t, RecordPageSize> page,
                               uint32_t analyzerNumber);
// The page the analyzer stores for a database record: dates, number, element data; the text,
// wall thickness and analyzer number stay in the database.
RecordPage PageFromRecord(const IndicatorRecord& record);

} // namespace analyzer
