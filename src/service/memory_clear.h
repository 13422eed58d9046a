#pragma once

namespace analyzer {

struct ServiceContext;

// "Удалить данные из памяти анализатора": after two confirmations clears record pages 0 to 499
// one by one, stopping at the first page the analyzer fails to clear; an analyzer of the new
// command set then resets its record bookkeeping.
void ClearAnalyzerMemory(const ServiceContext& context);

} // namespace analyzer
