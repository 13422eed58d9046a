#include "memory/memory_dump.h"

#include <algorithm>
#include <array>

namespace analyzer {

namespace {

constexpr int BytesPerLine = 16;
constexpr int DumpLines = MemorySize / BytesPerLine; // 2048
// Below this address an empty line follows every record page (4 lines), from it every 16 lines.
constexpr int ServiceAreaSeparatorStart = 32016;

// Windows-1251 from 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order. 0 marks the codes shown
// as "." (0x98 has no character, the soft hyphen draws nothing).
constexpr std::array<char16_t, 64> Cp1251Upper{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0,      0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr char16_t HexDigit(int value) {
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + value - 10);
}

struct CharacterTable {
    std::array<char16_t, 256> chars{};
    CharacterTable() {
        for (int b = 0; b < 256; ++b) {
            char16_t c = u'.';
            if (b >= 32 && b < 127) {
                c = static_cast<char16_t>(b);
            } else if (b >= 0xC0) {
                // The letters are consecutive in both sets, so one offset serves them all: 0xE0
                // gives 0x0410 + 0x20 = 0x0430, the small а.
                c = static_cast<char16_t>(0x0410 + b - 0xC0);
            } else if (b >= 0x80 && Cp1251Upper[static_cast<size_t>(b - 0x80)] != 0) {
                c = Cp1251Upper[static_cast<size_t>(b - 0x80)];
            }
            chars[static_cast<size_t>(b)] = c;
        }
    }
};

const CharacterTable& Characters() {
    // Built once, at the first call, and shared by all later ones.
    static const CharacterTable table;
    return table;
}

// Writes the line text into a preallocated buffer, one pointer bump per character: the text of
// 2551 lines is built in well under a millisecond.
class LineWriter {
public:
    // Nothing checks the end of the buffer: the caller must provide room for every character put.
    explicit LineWriter(QChar* out) : out_(out) {}

    void put(char16_t c) { *out_++ = QChar(c); }
    void spaces(int count) {
        for (int i = 0; i < count; ++i) {
            put(u' ');
        }
    }
    // Fills the field from its last digit back, which pads with zeros on the left; digits beyond
    // the width are dropped. Five are enough for the last line's address, 32752.
    void decimal(int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out_[i] = QChar(static_cast<char16_t>(u'0' + value % 10));
            value /= 10;
        }
        out_ += digits;
    }
    void hex(int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out_[i] = QChar(HexDigit(value & 0xF));
            value >>= 4;
        }
        out_ += digits;
    }
    QChar* position() const { return out_; }

private:
    QChar* out_;
};

// Fills exactly one line without its break. Hexadecimal: 5 + 1 + 16 * 3 + 1 + 5 + 16 + 5 + 5 = 86
// characters; decimal: 5 + 1 + 16 * 4 + 1 + 5 + 16 = 92. These sums must equal the line length
// constants.
void WriteLine(LineWriter& w, std::span<const uint8_t, MemorySize> image, int address,
               DumpBase base) {
    const bool hex = base == DumpBase::Hexadecimal;
    if (hex) {
        w.hex(address, 5);
    } else {
        w.decimal(address, 5);
    }
    w.put(u' ');
    for (int k = 0; k < BytesPerLine; ++k) {
        w.put(u' ');
        const int byte = image[static_cast<size_t>(address + k)];
        if (hex) {
            w.hex(byte, 2);
        } else {
            w.decimal(byte, 3);
        }
        // The extra space parts the two groups of eight; in hexadecimal it is column 31, which
        // moves byte 8 to column 33.
        if (k == 7) {
            w.put(u' ');
        }
    }
    w.spaces(5);
    const auto& chars = Characters().chars;
    for (int k = 0; k < BytesPerLine; ++k) {
        w.put(chars[image[static_cast<size_t>(address + k)]]);
    }
    if (hex) {
        w.spaces(5);
        w.decimal(address, 5);
    }
}

} // namespace

QChar DumpCharacter(uint8_t byte) {
    return QChar(Characters().chars[byte]);
}

QString BuildDumpText(std::span<const uint8_t, MemorySize> image, DumpBase base) {
    const int lineLength =
        base == DumpBase::Hexadecimal ? DumpHexLineLength : DumpDecimalLineLength;
    // Every line but the last, empty one ends with a line break.
    QString text(DumpLines * lineLength + DumpLineCount - 1, Qt::Uninitialized);
    LineWriter w(text.data());
    int counter = 0;
    for (int address = 0; address < MemorySize;) {
        WriteLine(w, image, address, base);
        w.put(u'\n');
        address += BytesPerLine;
        ++counter;
        // The address is already that of the next line. Pages end at 64, 128 and so on to 32000,
        // giving 500 empty lines; the count of 16 then starts from 32000 and adds two, at 32256
        // and 32512.
        const int every = address < ServiceAreaSeparatorStart ? 4 : 16;
        if (counter == every) {
            // After the last line no second break is written: its own break already leaves the
            // final empty line, the 503rd.
            if (address < MemorySize) {
                w.put(u'\n');
            }
            counter = 0;
        }
    }
    // The string began uninitialised, so the writer must end exactly at its end: 2048 * 86 + 2550
    // = 178678 characters in hexadecimal.
    Q_ASSERT(w.position() == text.data() + text.size());
    return text;
}

QString DumpLineText(std::span<const uint8_t, MemorySize> image, int address, DumpBase base) {
    address = std::clamp(address / BytesPerLine * BytesPerLine, 0, MemorySize - BytesPerLine);
    QString line(base == DumpBase::Hexadecimal ? DumpHexLineLength : DumpDecimalLineLength,
                 Qt::Uninitialized);
    LineWriter w(line.data());
    WriteLine(w, image, address, base);
    Q_ASSERT(w.position() == line.data() + line.size());
    return line;
}

std::optional<int> DumpByteIndexAtColumn(int column) {
    // A byte owns its two digits and the space after them: columns 8 to 10 give 0, column 33 gives
    // 8, columns 54 to 56 give 15, and column 32 gives none.
    if (column >= 8 && column <= 31) {
        return (column - 8) / 3;
    }
    if (column >= 33 && column <= 56) {
        return 8 + (column - 33) / 3;
    }
    return std::nullopt;
}

QString DumpAddressText(int address) {
    return QString::number(address) + QStringLiteral(" [") +
           QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper() + QLatin1Char(']');
}

// Works on hexadecimal lines only. A line starting 07FF0 with the cursor in column 33 gives 0x7FF0
// + 8, shown as "32760 [7FF8]"; separator lines and columns off the bytes give an empty read-out.
DumpCursorReadout ReadDumpCursor(const MemoryImage& image, QStringView line, int column) {
    if (line.isEmpty()) {
        return {};
    }
    bool ok = false;
    const int lineAddress = line.left(5).toInt(&ok, 16);
    const auto index = DumpByteIndexAtColumn(column);
    if (!ok || !index) {
        return {};
    }
    const int address = lineAddress + *index;
    if (address < 0 || address >= MemorySize) {
        return {};
    }
    return {DumpAddressText(address), MemoryByteName(image, address)};
}

} // namespace analyzer
