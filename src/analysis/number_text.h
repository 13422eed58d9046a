#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace analyzer {

// Nearest integer, a half going to the even neighbour (the rounding of every figure the
// analysis shows).
double RoundHalfEven(double value);
// RoundHalfEven as a 64-bit integer; values beyond its range are clamped.
int64_t RoundToInt(double value);
// RoundHalfEven kept to 16 bits (wraps like the 16-bit counters of the graph data).
uint16_t RoundToUInt16(double value);

// A number with a point as decimal separator and a fixed count of decimals, right-aligned in
// a field of at least width characters (wider when needed). Independent of the user's locale.
QString FixedText(double value, int width, int decimals);
// The same text appended to Latin-1 bytes (for text files).
void AppendFixed(QByteArray& out, double value, int width, int decimals);

// Axis label form: width 6 with 3 decimals and the trailing zeros (and a bare point) removed;
// a whole value is written as an integer.
QString TrimmedLabelText(double value);

} // namespace analyzer
