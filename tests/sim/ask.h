#pragma once

#include "sim/analyzer_device.h"

#include <cstdint>
#include <vector>

namespace analyzer::sim::test {

using Bytes = std::vector<uint8_t>;

// One request to the device, the way the program frames it.
inline Bytes Ask(AnalyzerDevice& device, uint8_t command, uint8_t p1 = 0, uint8_t p2 = 0,
                 uint8_t p3 = 0) {
    return device.Handle({command, p1, p2, p3});
}

} // namespace analyzer::sim::test
