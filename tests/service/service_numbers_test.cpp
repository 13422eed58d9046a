// The number conversions and texts the service functions share.
#include "service/factory_setup.h"
#include "service/service_numbers.h"
#include "util/number_text.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// The expected corrections follow (hertz - 32768) / 32768 * 86400000, rounded to the nearest
// millisecond a day: 8 Hz slow gives -21093.75, so -21094.
TEST(ServiceNumbers, FrequencyGivesCorrectionAndHundredths) {
    struct Case {
        double hertz;
        int32_t correctionMs;
        uint32_t hundredths;
        uint16_t correctionBytes; // as the analyzer receives it
    };
    const Case cases[] = {
        {32768.0, 0, 3276800, 0x0000},      {32770.0, 5273, 3277000, 0x1499},
        {32760.0, -21094, 3276000, 0xAD9A}, {32780.0, 31641, 3278000, 0x7B99},
        {32768.01, 26, 3276801, 0x001A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        EXPECT_EQ(ClockCorrectionMs(c.hertz), c.correctionMs);
        EXPECT_EQ(OscillatorHundredths(c.hertz), c.hundredths);
        // Narrowing to 16 bits keeps the two's complement pattern: -21094 becomes 65536 - 21094 =
        // 44442 = 0xAD9A.
        EXPECT_EQ(static_cast<uint16_t>(static_cast<int16_t>(c.correctionMs)), c.correctionBytes);
        EXPECT_TRUE(CorrectionFitsTheAnalyzer(c.correctionMs));
    }
    // About 12.4 Hz off is as far as the analyzer's 16-bit correction reaches.
    EXPECT_TRUE(CorrectionFitsTheAnalyzer(ClockCorrectionMs(32780.42)));
    // 12.42 Hz off gives 32748 ms, which still fits; 12.43 Hz gives 32774, past the limit of
    // 32767.
    EXPECT_FALSE(CorrectionFitsTheAnalyzer(ClockCorrectionMs(32780.43)));
    EXPECT_TRUE(CorrectionFitsTheAnalyzer(ClockCorrectionMs(32755.58)));
    EXPECT_FALSE(CorrectionFitsTheAnalyzer(ClockCorrectionMs(32755.0)));
    EXPECT_FALSE(CorrectionFitsTheAnalyzer(ClockCorrectionMs(32750.0)));
}

TEST(ServiceNumbers, TextsOfTheServiceValues) {
    EXPECT_EQ(VersionText(5, 3, 24), "05.03.24");
    EXPECT_EQ(VersionText(12, 7, 23), "12.07.23");
    // The arguments run year, month, day and the text day, month, year. 2000 is added to the year,
    // and the month is padded to two digits but the day is not.
    EXPECT_EQ(ManufactureDateText(5, 3, 9), "9/03/2005");
    EXPECT_EQ(ClockTimeText(9, 5), "9:05");
    EXPECT_EQ(ClockTimeText(23, 59), "23:59");
    EXPECT_EQ(ManufactureDateText(24, 11, 30), "30/11/2024");
    // The sign is reversed for display. The text is at least six characters wide, so a positive
    // value below ten starts with a space.
    EXPECT_EQ(SecondsPerDayText(-200), " 0.200");
    EXPECT_EQ(SecondsPerDayText(200), "-0.200");
    EXPECT_EQ(SecondsPerDayText(0), " 0.000");
    EXPECT_EQ(SecondsPerDayText(-5273), " 5.273");
    EXPECT_EQ(FixedText(3276800 / 100.0, 8, 1), " 32768.0");
    EXPECT_EQ(FixedText(3.7, 3, 2), "3.70");
    EXPECT_EQ(FixedText(0, 8, 2), "    0.00");
    EXPECT_EQ(FixedText(123456789.0, 8, 2), "123456789.00"); // never cut short
    EXPECT_EQ(SignedBigEndian16(0xFF, 0x38), -200);
    EXPECT_EQ(SignedBigEndian16(0x00, 0xC8), 200);
    EXPECT_EQ(SignedBigEndian16(0x80, 0x00), -32768);
}

TEST(ServiceNumbers, TypedNumbers) {
    struct Real {
        const char* typed;
        double value;
    };
    // A point is the decimal separator whatever the locale; anything else is no number, 0.
    const Real reals[] = {
        {"32768", 32768.0}, {" 32770.5 ", 32770.5}, {"3.2768e4", 32768.0},
        {"32768,5", 0.0},   {"abc", 0.0},           {"", 0.0},
        {"inf", 0.0},       {"nan", 0.0},           {"-5", -5.0},
    };
    // A typed 0 and an entry that is no number both come out as 0, so a caller needs its range
    // check to refuse them.
    for (const Real& r : reals) {
        EXPECT_EQ(EnteredReal(QString::fromLatin1(r.typed)), r.value) << r.typed;
    }
    EXPECT_EQ(EnteredWholeNumber("70000"), 70000);
    EXPECT_EQ(EnteredWholeNumber(" 12 "), 12);
    EXPECT_EQ(EnteredWholeNumber("-3"), -3);
    // This is beyond 32 bits; a caller's range check sees the number as typed, not a wrapped one.
    EXPECT_EQ(EnteredWholeNumber("99999999999"), 99999999999LL);
    // Exponents are refused here, although EnteredReal accepts 3.2768e4.
    for (const char* notWhole : {"", "1.5", "1e3", "0x10", "12a", "1 2"}) {
        EXPECT_FALSE(EnteredWholeNumber(QString::fromLatin1(notWhole))) << notWhole;
    }
}

TEST(ServiceNumbers, SignatureTexts) {
    const QByteArray longText = SignatureText(QStringLiteral("15.03.24"));
    EXPECT_EQ(longText, QByteArray("Version of software of Analyzer 15.03.24      Originally "
                                   "written by ") +
                            SignatureAuthor);
    EXPECT_EQ(SignatureText(std::nullopt), QByteArray("Originally written by ") + SignatureAuthor);
    // The signature area holds 246 bytes with the closing zero.
    EXPECT_LE(longText.size() + 1, 246);
}

} // namespace
} // namespace analyzer
