#pragma once

#include "memory/memory_map.h"

namespace analyzer {

// What the memory windows keep between openings.
struct MemoryState {
    // The dump shows decimal numbers; every fresh read starts again in hexadecimal.
    bool DumpDecimal = false;
    // The map as last loaded, shown again when the map window opens.
    MemoryMap Map;
};

} // namespace analyzer
