#pragma once

#include <cstdint>

namespace analyzer {

struct DatabaseContext;

// Copies a table row into the analyzer: into the indicator's own page after the user agreed,
// otherwise into the first free page. A failed exchange leaves LinkError for the caller.
void WriteRecordToAnalyzer(const DatabaseContext& context, uint32_t idNumber, int tableRow);

// MenuItem9Click: writes the selected record and shows a link error if one is left.
void WriteSelectedRecordToAnalyzer(const DatabaseContext& context);

} // namespace analyzer
