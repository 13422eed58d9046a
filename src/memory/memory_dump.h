#pragma once

#include "memory/memory_layout.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace analyzer {

// The number base of the memory dump text.
enum class DumpBase { Hexadecimal, Decimal };

// 2048 lines of sixteen bytes and 503 empty lines: one after every record page and three in
// the service area.
constexpr int DumpLineCount = 2551;
constexpr int DumpHexLineLength = 86;
constexpr int DumpDecimalLineLength = 92;

// The whole memory as a dump: per line the address, the sixteen bytes and their characters
// (and, in hexadecimal, the address in decimal again). Lines end with '\n'; the text ends with
// its last, empty, line.
QString BuildDumpText(std::span<const uint8_t, MemorySize> image, DumpBase base);

// The dump's line of the sixteen bytes from a line's first address (a multiple of 16), without
// its line break: what the dump shows there.
QString DumpLineText(std::span<const uint8_t, MemorySize> image, int address, DumpBase base);

// How a byte appears in the character part: below 32 as ".", the analyzer's texts being in
// Windows-1251, a byte from 128 as its Cyrillic letter or sign. Bytes that would draw nothing
// or have no character (DEL, the soft hyphen, 0x98) appear as "." too, so that the columns
// after them stay in line.
QChar DumpCharacter(uint8_t byte);

// The byte of a hexadecimal line under the text cursor's column (from 1): 0 to 15, none
// outside the two groups of byte digits.
std::optional<int> DumpByteIndexAtColumn(int column);

// "32759 [7FF7]": the address in decimal and in four hexadecimal digits.
QString DumpAddressText(int address);

// What the status bar tells of the cursor on a hexadecimal dump line: the address text (none
// where the cursor is on no byte, which leaves the shown address as it was) and the byte's
// meaning (empty where it has none).
struct DumpCursorReadout {
    std::optional<QString> address;
    QString meaning;
};
DumpCursorReadout ReadDumpCursor(const MemoryImage& image, QStringView line, int column);

} // namespace analyzer
