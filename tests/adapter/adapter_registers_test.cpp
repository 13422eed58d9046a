/*
 * Checks the pure conversions between adapter registers and text, with no device or session
 * involved. One direction turns register bytes into the lines shown to the operator; the other
 * turns typed entries into the register values to be written, or into an error message. The tables
 * lean on boundary values, because the conversions wrap, pad or fall back to a default instead of
 * failing. The tests share no state and can run in any order.
 */
#include "adapter/adapter_registers.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// The number is padded to six digits and split after the second and fourth, so 90101 reads as
// 090101 and gives 09.01.01. Digits beyond six stay in the last part: 16777215 gives 16.77.7215.
TEST(AdapterRegisters, FirmwareText) {
    const std::pair<uint32_t, const char*> cases[] = {
        {120411, "12.04.11"}, {90101, "09.01.01"}, {111121, "11.11.21"},
        {0, "00.00.00"},      {5, "00.00.05"},     {16777215, "16.77.7215"},
    };
    for (const auto& [firmware, text] : cases) {
        EXPECT_EQ(AdapterFirmwareText(firmware), QString::fromUtf8(text)) << firmware;
    }
}

// Firmware before 120411 takes register numbers as the letters A to N.
TEST(AdapterRegisters, LetterRule) {
    struct Case {
        int index;
        uint32_t firmware;
        uint8_t sent;
    };
    // The limit is exact: index 13 goes out as 'N' (65 + 13 = 78) under 120410 and as plain 13
    // under 120411. Firmware 0 counts as old, so index 3 becomes 'D'.
    const Case cases[] = {
        {13, 111121, 78}, {0, 111121, 'A'}, {13, 120410, 'N'}, {13, 120411, 13},
        {0, 120411, 0},   {7, 200101, 7},   {3, 0, 'D'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterNumberOnWire(c.index, c.firmware), c.sent)
            << c.index << " under " << c.firmware;
    }
}

TEST(AdapterRegisters, TypeNamesAndExceptionCodes) {
    EXPECT_EQ(AdapterTypeName(0), QStringLiteral("Не определено"));
    EXPECT_EQ(AdapterTypeName(1), QStringLiteral("ПКТ-485А"));
    // Type 2 is В and type 3 is Б, so the names do not follow alphabetical order.
    EXPECT_EQ(AdapterTypeName(2), QStringLiteral("ПКТ-485В"));
    EXPECT_EQ(AdapterTypeName(3), QStringLiteral("ПКТ-485Б"));
    EXPECT_EQ(AdapterTypeName(4), QString());
    EXPECT_EQ(AdapterDeviceLine(2), QStringLiteral("Устройство\t\tПКТ-485В"));
    // A type without a name still gets its line: the label and both tabs stay, and just the name
    // is empty.
    EXPECT_EQ(AdapterDeviceLine(200), QStringLiteral("Устройство\t\t"));

    // The codes follow no common offset (3 gives 92, but 21 gives 87), so each pair is listed.
    // Codes without an error of their own, such as 2, 8 and 255, give 1.
    const std::pair<int, int> table[] = {
        {1, 91},  {3, 92},   {4, 93},  {5, 94},  {6, 95},  {7, 96},   {10, 97}, {11, 98},
        {12, 99}, {13, 100}, {21, 87}, {22, 88}, {23, 89}, {24, 101}, {25, 85}, {26, 90},
        {0, 1},   {2, 1},    {8, 1},   {20, 1},  {27, 1},  {255, 1},
    };
    for (const auto& [code, linkError] : table) {
        EXPECT_EQ(AdapterExceptionLinkError(static_cast<uint8_t>(code)), linkError) << code;
    }
}

// Multi-byte values stand high byte first: the speed in registers 1 and 2 is 225 * 256 + 0 =
// 57600, and the serial number fills 3 to 6. The date is stored as year, month, day in 7 to 9 but
// shown day first.
TEST(AdapterRegisters, InformationLines) {
    // Address 44, 57600 baud, serial 0007, made 09/03/2012, firmware 12.04.11, RTU.
    AdapterRegisters registers{44, 225, 0, 0, 0, 0, 7, 12, 3, 9, 12, 4, 11, 1};
    EXPECT_EQ(AdapterInfoLines(registers), (QStringList{
                                               QStringLiteral("Сетевой адрес\t\t44"),
                                               QStringLiteral("Скорость обмена\t\t57600"),
                                               QStringLiteral("Серийный номер\t\t0007"),
                                               QStringLiteral("Дата выпуска\t\t09/03/2012"),
                                               QStringLiteral("Версия ПО\t\t12.04.11"),
                                               QStringLiteral("Обмен данными\t\tRTU"),
                                           }));

    struct Case {
        std::array<uint8_t, 4> serial;
        uint8_t year;
        uint8_t mode;
        const char* serialLine;
        const char* dateLine;
        const char* modeLine;
    };
    // Serial numbers are padded to at least four digits and use all 32 bits; 0x30, 0x39 is 48 *
    // 256 + 57 = 12345. The year is written after a fixed "20", so 121 gives 20121 and not 2121.
    // Mode 1 alone reads as RTU here; 0 and 2 both read as ASCII.
    const Case cases[] = {
        {{0, 1, 0, 0},
         5,
         0,
         "Серийный номер\t\t65536",
         "Дата выпуска\t\t09/03/2005",
         "Обмен данными\t\tASCII"},
        {{0, 0, 0, 0},
         0,
         2,
         "Серийный номер\t\t0000",
         "Дата выпуска\t\t09/03/2000",
         "Обмен данными\t\tASCII"},
        {{255, 255, 255, 255},
         99,
         1,
         "Серийный номер\t\t4294967295",
         "Дата выпуска\t\t09/03/2099",
         "Обмен данными\t\tRTU"},
        {{0, 0, 0x30, 0x39},
         121,
         1,
         "Серийный номер\t\t12345",
         "Дата выпуска\t\t09/03/20121",
         "Обмен данными\t\tRTU"},
    };
    for (const Case& c : cases) {
        // The array is reused from case to case. Day and month are left alone, which is why every
        // date line begins with 09/03.
        std::copy(c.serial.begin(), c.serial.end(), registers.begin() + 3);
        registers[7] = c.year;
        registers[13] = c.mode;
        const QStringList lines = AdapterInfoLines(registers);
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[2], QString::fromUtf8(c.serialLine));
        EXPECT_EQ(lines[3], QString::fromUtf8(c.dateLine));
        EXPECT_EQ(lines[5], QString::fromUtf8(c.modeLine));
    }
}

TEST(AdapterRegisters, EntriesBecomeRegisters) {
    struct Case {
        const char* address;
        const char* speed;
        const char* mode;
        std::array<RegisterValue, 4> registers;
    };
    // Values too large for their registers wrap: 300 - 256 = 44, -1 becomes 255, and 65537 keeps
    // its low 16 bits, giving 0 and 1. Outer spaces and a plus sign are accepted. The mode must
    // match "ASCII" exactly to give 0; "ascii" and an empty text give 1.
    const Case cases[] = {
        {"300", "57600", "ASCII", {{{0, 44}, {1, 225}, {2, 0}, {13, 0}}}},
        {"255", "9600", "RTU", {{{0, 255}, {1, 0x25}, {2, 0x80}, {13, 1}}}},
        {" 7 ", "+1200", "ascii", {{{0, 7}, {1, 4}, {2, 0xB0}, {13, 1}}}},
        {"-1", "65537", "", {{{0, 255}, {1, 0}, {2, 1}, {13, 1}}}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseAdapterSettings(
            QString::fromUtf8(c.address), QString::fromUtf8(c.speed), QString::fromUtf8(c.mode));
        ASSERT_TRUE(parsed.settings) << c.address << " " << c.speed;
        EXPECT_EQ(SettingsRegisters(*parsed.settings), c.registers) << c.address;
    }
}

TEST(AdapterRegisters, EntriesThatAreNotNumbers) {
    // The whole entry must be a decimal integer, and the message quotes it as typed. The last case
    // has nothing but digits and is refused because it does not fit in 32 bits.
    const std::pair<const char*, const char*> addresses[] = {
        {"", "Адрес «» не является целым десятичным числом."},
        {"1a", "Адрес «1a» не является целым десятичным числом."},
        {"0x10", "Адрес «0x10» не является целым десятичным числом."},
        {"-", "Адрес «-» не является целым десятичным числом."},
        {"12 3", "Адрес «12 3» не является целым десятичным числом."},
        {"99999999999", "Адрес «99999999999» не является целым десятичным числом."},
    };
    for (const auto& [address, message] : addresses) {
        const auto parsed =
            ParseAdapterSettings(QString::fromUtf8(address), QStringLiteral("9600"), {});
        EXPECT_FALSE(parsed.settings) << address;
        EXPECT_EQ(parsed.error, QString::fromUtf8(message));
    }
    // The address is valid here, so the message must name the speed. The empty mode is no error.
    const auto parsed = ParseAdapterSettings(QStringLiteral("1"), QStringLiteral("скорость"), {});
    EXPECT_FALSE(parsed.settings);
    EXPECT_EQ(parsed.error,
              QStringLiteral("Скорость «скорость» не является целым десятичным числом."));
}

} // namespace
} // namespace analyzer
