#include "util/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace analyzer {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        double expected;
    } cases[] = {{0.5, 0},     {1.5, 2},   {2.5, 2},   {-0.5, 0},    {-1.5, -2},
                 {33.333, 33}, {59.5, 60}, {60.5, 60}, {0.49999, 0}, {-2.6, -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(RoundToUInt16(-1.0), 65535);
    EXPECT_EQ(RoundToUInt16(65536.0), 0);
}

TEST(FixedText, WidthDecimalsAndPoint) {
    const struct {
        double value;
        int width, decimals;
        const char* expected;
    } cases[] = {
        {0.1, 5, 3, "0.100"},    {0.25, 6, 2, "  0.25"},      {4.75, 6, 3, " 4.750"},
        {0.365, 6, 3, " 0.365"}, {12345.5, 6, 2, "12345.50"}, {0.125, 6, 2, "  0.12"},
        {0.375, 6, 2, "  0.38"}, {-1.5, 6, 3, "-1.500"},      {0.0, 5, 3, "0.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.width, c.decimals), QString::fromLatin1(c.expected))
            << c.value;
    }
}

TEST(FixedText, TiesAwayFromZeroOnlyWhereTheValueIsExactlyHalfWay) {
    const struct {
        double value;
        int width, decimals;
        const char* expected;
    } cases[] = {
        {0.125, 4, 2, "0.13"},
        {-0.125, 0, 2, "-0.13"},
        {7.125, 5, 2, " 7.13"},
        {2.675, 0, 2, "2.67"},
        {0.5, 0, 0, "1"},
        {9.5, 3, 0, " 10"},
        {99.995, 0, 2, "100.00"},
        {9.875, 0, 2, "9.88"},
        {-0.0, 5, 2, " 0.00"},
        {12.5, 0, 2, "12.50"},
        {360410432858997.3125, 0, 3, "360410432858997.313"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.width, c.decimals, Ties::AwayFromZero),
                  QString::fromLatin1(c.expected))
            << c.value;
    }
    EXPECT_EQ(FixedText(-std::nan(""), 4, 2), QStringLiteral(" nan"));
}

TEST(TrimmedLabelText, FractionsLoseTrailingZerosWholeValuesAreIntegers) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {{0.1, "0.1"},   {0.25, "0.25"}, {2.0, "2"},    {-0.05, "-0.05"},
                 {1.37, "1.37"}, {120.0, "120"}, {0.0004, "0"}, {-0.0001, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimmedLabelText(c.value), QString::fromLatin1(c.expected)) << c.value;
    }
}

} // namespace
} // namespace analyzer
