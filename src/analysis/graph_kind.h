#pragma once

namespace analyzer {

// The three graphs of an indicator, numbered as the graph kind has always been numbered.
enum class GraphKind : int {
    Speed = 0,    // corrosion speed per element
    Elements = 1, // decrease of indication elements over time
    Pipe = 2,     // remaining pipe wall over time
};

} // namespace analyzer
