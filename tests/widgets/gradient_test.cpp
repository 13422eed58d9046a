/*
 * Checks gradients first as data and then as pixels. GradientLines turns a span and a colour list
 * into positioned, coloured lines, and its tests fix the rounding of positions and bytes.
 * FillGradient and PaintParameterGradient are then run on small images, mostly pre-filled with
 * green so that stray painting shows. The last test fixes the byte order of colour values.
 */
#include "widgets/gradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace analyzer {
namespace {

// One row of the position table. Positions are listed in drawing order, and a position appears
// twice where two segments meet.
struct LineSpanCase {
    const char* name;
    int span;
    std::vector<ColorValue> colors;
    std::vector<int> positions;
};

TEST(GradientLines, PositionsFollowTheSegmentArithmetic) {
    const std::vector<LineSpanCase> cases = {
        {"two colours over 10", 10, {clBlack, clWhite}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // L = 12: segment 0 takes 12 steps (0..12), the last one 24 - 12 - 1 = 11 (12..23).
        {"three colours over 24", 24, {clGray, clWhite, clGray}, {0,  1,  2,  3,  4,  5,  6,
                                                                  7,  8,  9,  10, 11, 12, 12,
                                                                  13, 14, 15, 16, 17, 18, 19,
                                                                  20, 21, 22, 23}},
        // L = round(2.5) = 2, the even neighbour; the last segment has 5 - 2 - 1 = 2 steps.
        {"three colours over 5", 5, {clGray, clWhite, clGray}, {0, 1, 2, 2, 3, 4}},
        // L = round(3.5) = 4: the first segment reaches 4, the last takes 7 - 4 - 1 = 2.
        {"three colours over 7", 7, {clGray, clWhite, clGray}, {0, 1, 2, 3, 4, 4, 5, 6}},
        // m = 0 becomes 1: both ends are drawn.
        {"two colours over 1", 1, {clBlack, clWhite}, {0, 1}},
        {"two colours over 0", 0, {clBlack, clWhite}, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> positions;
        for (const GradientLine& line : GradientLines(c.span, c.colors)) {
            positions.push_back(line.position);
        }
        EXPECT_EQ(positions, c.positions) << c.name;
    }
}

TEST(GradientLines, BytesAreTruncatedBlends) {
    const std::vector<uint8_t> rising = {0, 28, 56, 85, 113, 141, 170, 198, 226, 255};
    const auto up = GradientLines(10, std::vector<ColorValue>{clBlack, clWhite});
    // Fatal on purpose: the loop below indexes the expected bytes by the line number and must not
    // run past their end.
    ASSERT_EQ(up.size(), rising.size());
    for (size_t i = 0; i < up.size(); ++i) {
        EXPECT_EQ(up[i].red, rising[i]) << i;
        EXPECT_EQ(up[i].green, rising[i]) << i;
        EXPECT_EQ(up[i].blue, rising[i]) << i;
    }
    // Falling bytes truncate the blend itself, not the step: 255 - 28.33 gives 226.
    const std::vector<uint8_t> falling = {255, 226, 198, 170, 141, 113, 85, 56, 28, 0};
    const auto down = GradientLines(10, std::vector<ColorValue>{clWhite, clBlack});
    for (size_t i = 0; i < down.size(); ++i) {
        EXPECT_EQ(down[i].red, falling[i]) << i;
    }
    // Each byte blends on its own: red rises while blue falls; green stays.
    const auto mixed = GradientLines(
        4, std::vector<ColorValue>{ColorValueFromRgb(0, 100, 255), ColorValueFromRgb(255, 100, 0)});
    ASSERT_EQ(mixed.size(), 4u);
    // Four lines make three steps, so one step moves red up by 255 / 3 = 85 and blue down from 255
    // to 170.
    EXPECT_EQ(mixed[1], (GradientLine{1, 85, 100, 170}));
    EXPECT_EQ(mixed[3], (GradientLine{3, 255, 100, 0}));
}

TEST(GradientLines, SegmentsMeetOnTheSameColour) {
    const std::vector<ColorValue> colors = {clRed, clWhite, clBlue};
    // The first segment fills indexes 0 to 12. The second starts again at position 12 under index
    // 13, which is why there are 25 lines for a span of 24.
    const auto lines = GradientLines(24, colors);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], (GradientLine{0, 255, 0, 0}));
    EXPECT_EQ(lines[12], (GradientLine{12, 255, 255, 255}));
    EXPECT_EQ(lines[13], (GradientLine{12, 255, 255, 255}));
    EXPECT_EQ(lines[24], (GradientLine{23, 0, 0, 255}));
}

TEST(FillGradient, FewerThanTwoColoursIsAnError) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    for (const std::vector<ColorValue>& colors :
         {std::vector<ColorValue>{}, std::vector<ColorValue>{clRed}}) {
        try {
            FillGradient(painter, 0, 0, 8, 8, false, colors);
            // This failure does not end the test, so the second colour list is still tried.
            ADD_FAILURE() << "no error for " << colors.size() << " colours";
        } catch (const std::runtime_error& error) {
            // The message is compared as decoded UTF-8 because it holds Cyrillic text.
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Ошибка смешения цветов."));
        }
    }
    painter.end();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::green)) << "nothing is painted";
}

// Paints on a green image so that any pixel the painter touches outside the rectangle shows.
QImage Painted(int width, int height, auto&& paint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(FillGradient, PaintsStripesAcrossTheRectangleOnly) {
    const std::vector<ColorValue> colors = {clBlack, clWhite};
    // Vertical direction: rows 2..11 of the rectangle (3, 2)-(7, 12) change from top to bottom.
    const QImage vertical =
        Painted(10, 14, [&](QPainter& p) { FillGradient(p, 3, 2, 7, 12, false, colors); });
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The right and bottom edges are exclusive: column 7 and row 12 must stay green.
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 12;
            if (!inside) {
                EXPECT_EQ(vertical.pixelColor(x, y), QColor(Qt::green)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(vertical.pixelColor(3, 2), QColor(0, 0, 0));
    // Row 5 is three lines below the top row 2, and 3 x 28.33 = 85. The columns sampled differ
    // from check to check, so a stripe that stops short of the sides can show.
    EXPECT_EQ(vertical.pixelColor(6, 5), QColor(85, 85, 85));
    EXPECT_EQ(vertical.pixelColor(4, 11), QColor(255, 255, 255));

    // Horizontal direction: columns change, each column is one colour.
    const QImage horizontal =
        Painted(10, 4, [&](QPainter& p) { FillGradient(p, 0, 1, 10, 3, true, colors); });
    EXPECT_EQ(horizontal.pixelColor(3, 1), QColor(85, 85, 85));
    EXPECT_EQ(horizontal.pixelColor(3, 2), QColor(85, 85, 85));
    EXPECT_EQ(horizontal.pixelColor(9, 1), QColor(255, 255, 255));
    // Rows 0 and 3 border the painted rows 1 and 2.
    EXPECT_EQ(horizontal.pixelColor(3, 0), QColor(Qt::green));
    EXPECT_EQ(horizontal.pixelColor(3, 3), QColor(Qt::green));
}

TEST(FillGradient, LeavesThePenAsItWas) {
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    // Colour, width and style all differ from a default pen, so restoring just part of the pen
    // would be noticed.
    const QPen pen(Qt::red, 3, Qt::DashLine);
    painter.setPen(pen);
    FillGradient(painter, 0, 0, 4, 4, false, std::vector<ColorValue>{clBlack, clWhite});
    EXPECT_EQ(painter.pen(), pen);
}

TEST(PaintParameterGradient, ColourCountChoosesSolidOrGradient) {
    GradientParameters parameters;
    parameters.Color1 = clRed;
    parameters.Color2 = clWhite;
    parameters.Color3 = clBlue;
    parameters.Color4 = clBlack;
    struct Case {
        int colors;
        QColor top;
        QColor bottom;
    };
    // Counts 2 to 4 blend that many colours, starting with Color1. The other counts tried paint
    // Color1 alone, so top and bottom match. With 4 colours over 24 rows the segments cover 0..8,
    // 8..16 and 16..23, and the bottom row is exactly Color4.
    const std::vector<Case> cases = {
        {1, QColor(255, 0, 0), QColor(255, 0, 0)},     {0, QColor(255, 0, 0), QColor(255, 0, 0)},
        {7, QColor(255, 0, 0), QColor(255, 0, 0)},     {-1, QColor(255, 0, 0), QColor(255, 0, 0)},
        {2, QColor(255, 0, 0), QColor(255, 255, 255)}, {3, QColor(255, 0, 0), QColor(0, 0, 255)},
        {4, QColor(255, 0, 0), QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        parameters.Colors = c.colors;
        const QImage image =
            Painted(6, 24, [&](QPainter& p) { PaintParameterGradient(p, 6, 24, parameters); });
        EXPECT_EQ(image.pixelColor(2, 0), c.top) << "Colors = " << c.colors;
        EXPECT_EQ(image.pixelColor(2, 23), c.bottom) << "Colors = " << c.colors;
    }
    parameters.Colors = 3;
    parameters.GradHor = true;
    const QImage across =
        Painted(24, 6, [&](QPainter& p) { PaintParameterGradient(p, 24, 6, parameters); });
    // Three colours over 24 columns meet at column 12, which is therefore pure Color2.
    EXPECT_EQ(across.pixelColor(12, 0), QColor(255, 255, 255));
    EXPECT_EQ(across.pixelColor(23, 5), QColor(0, 0, 255));
}

TEST(ColorValues, ByteOrderIsBlueGreenRed) {
    // The number is 0x7BA487 in hexadecimal: red 0x87 is the lowest byte and blue 0x7B the highest
    // of the three.
    EXPECT_EQ(ToQColor(8103047), QColor(0x87, 0xA4, 0x7B));
    EXPECT_EQ(ToQColor(0xFF0000FF), QColor(255, 0, 0)) << "the top byte is ignored";
    EXPECT_EQ(ColorValueFromQColor(QColor(0x87, 0xA4, 0x7B)), 8103047u);
    EXPECT_EQ(ColorValueFromRgb(198, 250, 251), 0xFBFAC6u);
}

} // namespace
} // namespace analyzer
