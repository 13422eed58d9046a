#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace analyzer {

// Nearest integer, a half going to the even neighbour (the rounding of every figure the
// program shows).
double RoundHalfEven(double value);
// RoundHalfEven as a 64-bit integer; values beyond its range are clamped.
int64_t RoundToInt(double value);
// RoundHalfEven kept to 16 bits (wraps like the 16-bit counters of the graph data).
uint16_t RoundToUInt16(double value);

// Where a value exactly half way between two texts goes. The analysis and the service windows
// take it to the even neighbour; the table's wall thickness, and what repeats the table (its
// CSV, the merge's question, the report's shares), away from zero, as they always have.
enum class Ties { ToEven, AwayFromZero };

// A number with a point as decimal separator and a fixed count of decimals, right-aligned in
// a field of at least width characters (wider when needed). Independent of the user's locale.
// Every decimal figure the program shows or writes is this text.
QString FixedText(double value, int width, int decimals, Ties ties = Ties::ToEven);
// The same text appended to Latin-1 bytes (for text files).
void AppendFixed(QByteArray& out, double value, int width, int decimals, Ties ties = Ties::ToEven);

// Axis label form: width 6 with 3 decimals and the trailing zeros (and a bare point) removed;
// a whole value is written as an integer.
QString TrimmedLabelText(double value);

} // namespace analyzer
