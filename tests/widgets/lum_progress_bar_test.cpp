#include "widgets/lum_progress_bar.h"

#include "control_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace analyzer {
namespace {

using test::DarkestPixel;
using test::Snapshot;

// A bar whose fill is plain red, so that the filled part is easy to tell from the white track.
TLumProgressBarGradient RedFill() {
    TLumProgressBarGradient gradient;
    gradient.Colors = 1;
    gradient.Color1 = clRed;
    return gradient;
}

TEST(LumProgressBar, DesignSizeAndDefaults) {
    TLumProgressBar bar;
    EXPECT_EQ(bar.size(), QSize(256, 24));
    EXPECT_EQ(bar.Min(), 0u);
    EXPECT_EQ(bar.Max(), 100u);
    EXPECT_EQ(bar.Position(), 0u);
    EXPECT_EQ(bar.Margin(), 5);
    EXPECT_EQ(bar.Orientation(), lumpbHorizontal);
    // Silver background, white track, no fill at position 0.
    const QImage image = Snapshot(bar);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(4, 12), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(251, 12), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(250, 18), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(128, 19), QColor(192, 192, 192));
}

TEST(LumProgressBar, FillEndsAtTheShareOfTheTrackWidth) {
    TLumProgressBar bar;
    bar.setGradient(RedFill());
    struct Case {
        uint32_t max;
        uint32_t position;
        int fillRight; // exclusive; 5 is no fill
    };
    const std::vector<Case> cases = {
        {100, 50, 123},                   // the integer part of 0.5 x 246
        {100, 0, 5},         {100, 1, 5}, // 2 px: still left of the track
        {100, 10, 24},                    // 24.6
        {100, 100, 246},     {3, 1, 82},  // 246 / 3
        {0, 0, 5},                        // an empty range fills nothing and paints safely
        {32768, 32767, 245},
    };
    for (const Case& c : cases) {
        bar.setMax(c.max);
        bar.setPosition(c.position);
        EXPECT_EQ(bar.FillRight(), c.fillRight) << c.max << " " << c.position;
        const QImage image = Snapshot(bar);
        if (c.fillRight > 5) {
            EXPECT_EQ(image.pixelColor(5, 12), QColor(255, 0, 0));
            EXPECT_EQ(image.pixelColor(c.fillRight - 1, 5), QColor(255, 0, 0));
            EXPECT_EQ(image.pixelColor(c.fillRight - 1, 18), QColor(255, 0, 0));
            EXPECT_EQ(image.pixelColor(c.fillRight - 1, 4), QColor(192, 192, 192));
        } else {
            EXPECT_EQ(image.pixelColor(5, 12), QColor(255, 255, 255));
        }
        if (c.fillRight < 251) {
            EXPECT_EQ(image.pixelColor(c.fillRight, 12), QColor(255, 255, 255));
        }
    }
}

TEST(LumProgressBar, FillUsesTheGradientColours) {
    TLumProgressBar bar;
    bar.setPosition(100);
    // Default: grey, white, grey from top to bottom over the 14 rows of the track.
    const QImage image = Snapshot(bar);
    EXPECT_EQ(image.pixelColor(100, 5), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(100, 12), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(100, 18), QColor(128, 128, 128));
    TLumProgressBarGradient across;
    across.Colors = 2;
    across.Color1 = clBlack;
    across.Color2 = clWhite;
    across.Horizont = true;
    bar.setGradient(across);
    const QImage horizontal = Snapshot(bar);
    EXPECT_EQ(horizontal.pixelColor(5, 12), QColor(0, 0, 0));
    EXPECT_EQ(horizontal.pixelColor(250, 12), QColor(255, 255, 255));
}

TEST(LumProgressBar, PositionOperationsStayInRange) {
    TLumProgressBar bar;
    bar.setMin(10);
    bar.setPositionInRange(150);
    EXPECT_EQ(bar.Position(), 100u);
    bar.setPositionInRange(3);
    EXPECT_EQ(bar.Position(), 10u);
    bar.setPositionInRange(40);
    EXPECT_EQ(bar.Position(), 40u);

    bar.advanceBy(50);
    EXPECT_EQ(bar.Position(), 90u);
    bar.advanceBy(50);
    EXPECT_EQ(bar.Position(), 100u);

    // A plain set never goes above Max either, so a later smaller value is not refused.
    bar.setPosition(150);
    EXPECT_EQ(bar.Position(), 100u);
    bar.setPosition(20);
    EXPECT_EQ(bar.Position(), 20u);

    bar.setMax(std::numeric_limits<uint32_t>::max());
    bar.setPosition(std::numeric_limits<uint32_t>::max() - 1);
    bar.advanceBy(10);
    EXPECT_EQ(bar.Position(), std::numeric_limits<uint32_t>::max());

    // A smaller range brings the position down with it.
    bar.setMax(30);
    EXPECT_EQ(bar.Position(), 30u);
}

TEST(LumProgressBar, TextIsCentredAndCanShowThePosition) {
    TLumProgressBar bar;
    bar.setText(QStringLiteral("Чтение"));
    const QRect middle(100, 4, 56, 16);
    EXPECT_GE(DarkestPixel(Snapshot(bar), middle).red(), 128) << "hidden text";
    bar.setVisibleText(true);
    EXPECT_LE(DarkestPixel(Snapshot(bar), middle).red(), 60);
    bar.setOutTextAsPosition(true);
    bar.setPosition(42);
    Snapshot(bar);
    EXPECT_EQ(bar.Text(), QStringLiteral("42"));
}

} // namespace
} // namespace analyzer
