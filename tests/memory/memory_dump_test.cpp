#include "memory/memory_dump.h"

#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// A memory whose last line (32752 to 32767) holds a date, flags, the serial number 0x0186A0
// (100000) and the clock fields, and whose page 0 starts with the bytes 0x1F and 0x41.
MemoryImage sampleImage() {
    MemoryImage image{};
    const uint8_t last[16] = {0x05, 0x03, 0x0C, 0x01, 0x00, 0x01, 0x86, 0xA0,
                              0x00, 0x0C, 0xE4, 0x32, 0x00, 0x00, 0xFF, 0x38};
    std::copy(std::begin(last), std::end(last), image.begin() + 32752);
    image[0] = 0x1F;
    image[1] = 0x41;
    image[2] = 0xC0; // "А" in Windows-1251
    image[3] = 0xB9; // "№"
    image[4] = 0x98; // no character in Windows-1251
    return image;
}

QStringList dumpLines(const MemoryImage& image, DumpBase base) {
    return BuildDumpText(image, base).split(QLatin1Char('\n'));
}

TEST(MemoryDump, HexadecimalAndDecimalLinesToTheCharacter) {
    const auto image = sampleImage();
    const QStringList hex = dumpLines(image, DumpBase::Hexadecimal);
    ASSERT_EQ(hex.size(), DumpLineCount);
    EXPECT_EQ(hex[0], QStringLiteral("00000  1F 41 C0 B9 98 00 00 00  00 00 00 00 00 00 00 00     "
                                     ".AА№............     00000"));
    const QString& last = hex[DumpLineCount - 2];
    EXPECT_EQ(last.left(60),
              QStringLiteral("07FF0  05 03 0C 01 00 01 86 A0  00 0C E4 32 00 00 FF 38"
                             "     "));
    // Below 32 ".", from 128 the Windows-1251 letters and signs.
    EXPECT_EQ(last.mid(60, 16), QStringLiteral("......†\u00A0..д2..я8"));
    EXPECT_EQ(last.right(10), QStringLiteral("     32752"));
    for (const QString& line : hex) {
        EXPECT_TRUE(line.isEmpty() || line.size() == DumpHexLineLength) << line.toStdString();
    }

    const QStringList dec = dumpLines(image, DumpBase::Decimal);
    ASSERT_EQ(dec.size(), DumpLineCount);
    EXPECT_EQ(dec[0], QStringLiteral("00000  031 065 192 185 152 000 000 000  000 000 000 000 000 "
                                     "000 000 000     .AА№............"));
    EXPECT_EQ(dec[1].left(6), QStringLiteral("00016 "));
    for (const QString& line : dec) {
        EXPECT_TRUE(line.isEmpty() || line.size() == DumpDecimalLineLength) << line.toStdString();
    }
}

TEST(MemoryDump, ALineAloneIsTheDumpsLineOfItsAddress) {
    auto image = sampleImage();
    for (int i = 0; i < 16; ++i) {
        image[static_cast<size_t>(20000 + i)] = static_cast<uint8_t>(0xF0 + i);
    }
    for (const DumpBase base : {DumpBase::Hexadecimal, DumpBase::Decimal}) {
        QStringList lines = dumpLines(image, base);
        lines.removeAll(QString());
        ASSERT_EQ(lines.size(), MemorySize / 16);
        for (const int address : {0, 16, 20000, 32000, 32752}) {
            EXPECT_EQ(DumpLineText(image, address, base), lines[address / 16]) << address;
        }
        // Inside a line: that line's text.
        EXPECT_EQ(DumpLineText(image, 20007, base), lines[20000 / 16]);
    }
}

TEST(MemoryDump, EmptyLinesAfterEveryPageAndInTheServiceArea) {
    const QStringList lines = dumpLines(MemoryImage{}, DumpBase::Hexadecimal);
    ASSERT_EQ(lines.size(), 2551);
    QStringList afterWhich; // the address of every line followed by an empty line
    int dumpLinesSeen = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            ASSERT_GT(i, 0);
            ASSERT_FALSE(lines[i - 1].isEmpty()) << "two empty lines at " << i;
            afterWhich.append(lines[i - 1].left(5));
        } else {
            EXPECT_EQ(lines[i].left(5).toInt(nullptr, 16), 16 * dumpLinesSeen);
            ++dumpLinesSeen;
        }
    }
    EXPECT_EQ(dumpLinesSeen, 2048);
    ASSERT_EQ(afterWhich.size(), 503);
    EXPECT_EQ(afterWhich[0], "00030");   // after the line holding bytes 48 to 63
    EXPECT_EQ(afterWhich[499], "07CF0"); // after 31999, the last record byte
    EXPECT_EQ(afterWhich[500], "07DF0"); // 32240
    EXPECT_EQ(afterWhich[501], "07EF0"); // 32496
    EXPECT_EQ(afterWhich[502], "07FF0"); // 32752: the text ends with an empty line
    EXPECT_TRUE(lines.last().isEmpty());
}

TEST(MemoryDump, ColumnsSelectTheBytesOfBothHalves) {
    struct Case {
        int column;
        std::optional<int> byte;
    };
    const Case cases[] = {
        {1, std::nullopt},
        {7, std::nullopt},
        {8, 0},
        {9, 0},
        {10, 0},
        {11, 1},
        {29, 7},
        {30, 7},
        {31, 7},
        {32, std::nullopt},
        {33, 8},
        {35, 8},
        {36, 9},
        {54, 15},
        {56, 15},
        {57, std::nullopt},
        {70, std::nullopt},
        {86, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DumpByteIndexAtColumn(c.column), c.byte) << "column " << c.column;
    }
}

TEST(MemoryDump, CursorReadoutOnTheLastLine) {
    const auto image = sampleImage();
    const QStringList lines = dumpLines(image, DumpBase::Hexadecimal);
    const QString& last = lines[DumpLineCount - 2];

    // Column 29: the first digit of the eighth byte, the serial number's last byte.
    const auto serial = ReadDumpCursor(image, last, 29);
    EXPECT_EQ(serial.address, QStringLiteral("32759 [7FF7]"));
    EXPECT_EQ(serial.meaning, QStringLiteral("Серийный номер анализатора = 100000"));

    // Column 32 and the character part name nothing and leave the address as it was.
    for (int column : {32, 57, 61, 86}) {
        const auto none = ReadDumpCursor(image, last, column);
        EXPECT_FALSE(none.address.has_value()) << column;
        EXPECT_TRUE(none.meaning.isEmpty()) << column;
    }
    const auto correction = ReadDumpCursor(image, last, 56);
    EXPECT_EQ(correction.address, QStringLiteral("32767 [7FFF]"));
    EXPECT_EQ(correction.meaning, QStringLiteral("Корректирующий временной коэффициент = -200"));

    // A separator line, and a byte of the signature: an address but no meaning.
    EXPECT_FALSE(ReadDumpCursor(image, QString(), 10).address.has_value());
    const QString& signatureLine = lines[2000 + 500]; // after 500 page separators
    ASSERT_TRUE(signatureLine.startsWith(QStringLiteral("07D00 ")));
    const auto signature = ReadDumpCursor(image, signatureLine, 8);
    EXPECT_EQ(signature.address, QStringLiteral("32000 [7D00]"));
    EXPECT_TRUE(signature.meaning.isEmpty());
    const auto element = ReadDumpCursor(image, lines[0], 17);
    EXPECT_EQ(element.meaning, QStringLiteral("Год активации ЭИ [0:1]"));
}

TEST(MemoryDump, UpperHalfIsWindows1251) {
    QStringDecoder cp1251("Windows-1251");
    ASSERT_TRUE(cp1251.isValid());
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (b == 0x98 || b == 0xAD) {
            continue; // no character, and one that draws nothing: both "."
        }
        const char byte = static_cast<char>(b);
        const QString expected = cp1251.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(QString(DumpCharacter(static_cast<uint8_t>(b))), expected) << "byte " << b;
    }
    EXPECT_EQ(DumpCharacter(0x1F), u'.');
    EXPECT_EQ(DumpCharacter(0x20), u' ');
    EXPECT_EQ(DumpCharacter(0x41), u'A');
    EXPECT_EQ(DumpCharacter(0x7F), u'.');
    EXPECT_EQ(DumpCharacter(0x98), u'.');
    EXPECT_EQ(DumpCharacter(0xAD), u'.');
}

TEST(MemoryDump, AddressText) {
    EXPECT_EQ(DumpAddressText(0), QStringLiteral("0 [0000]"));
    EXPECT_EQ(DumpAddressText(32757), QStringLiteral("32757 [7FF5]"));
    EXPECT_EQ(DumpAddressText(2748), QStringLiteral("2748 [0ABC]"));
}

} // namespace
} // namespace analyzer
