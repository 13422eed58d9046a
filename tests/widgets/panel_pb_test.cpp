/*
 * Checks TPanelPB by reading its properties and by sampling pixels of its rendered image. The
 * tests cover the defaults, the name shown for an empty caption, the text position and the frame
 * drawn by the pen. Tests that look for exact colours set a blank caption or a plain white
 * background first, so that neither text nor gradient disturbs the pixels they read.
 */
#include "widgets/panel_pb.h"

#include "control_test_support.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::DarkestPixel;
using test::FirstInkColumn;
using test::Snapshot;

TEST(PanelPB, DesignSizeAndDefaults) {
    TPanelPB panel;
    EXPECT_EQ(panel.size(), QSize(104, 24));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel.Colors(), 3);
    EXPECT_FALSE(panel.GradHor());
    EXPECT_EQ(panel.Aligment(), paCenter);
    EXPECT_EQ(panel.Pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(panel.Pen().width(), 1);
    // Grey, white, grey from top to bottom inside a one-pixel blue frame.
    panel.setCaption(QStringLiteral(" "));
    const QImage image = Snapshot(panel);
    EXPECT_EQ(image.pixelColor(0, 12), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(103, 12), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 23), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 12), QColor(255, 255, 255));
    // The first pixel inside the frame shows the grey at which the gradient starts; the white lies
    // at half height, in row 12.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(138, 138, 138));
}

TEST(PanelPB, EmptyCaptionShowsTheName) {
    TPanelPB panel;
    panel.setObjectName(QStringLiteral("PanelPB4"));
    const QImage image = Snapshot(panel);
    EXPECT_EQ(panel.Caption(), QStringLiteral("PanelPB4"));
    // Only the red channel is compared, and the blue frame has a red of 0, so the rectangle must
    // stay clear of it. The darkest grey seen at the gradient's edge is 138, hence a value of 60
    // or less can only be text.
    EXPECT_LE(DarkestPixel(image, QRect(3, 3, 98, 18)).red(), 60);
}

TEST(PanelPB, TextPositionFollowsAlignmentAndPen) {
    TPanelPB panel;
    panel.resize(342, 24);
    // One plain colour makes every pixel that is not white inside the frame part of the text.
    panel.setColors(1);
    panel.setColorGrad1(clWhite);
    panel.setCaption(QStringLiteral("Колонка 1 - Номер по порядку"));
    const QFontMetrics metrics(panel.font(), &panel);
    const int textWidth = metrics.horizontalAdvance(panel.Caption());
    const int top = (24 - metrics.height()) / 2;
    struct Case {
        TPanelPBAlignment alignment;
        int penWidth;
        int left;
    };
    // Left-aligned text starts 2 pixels inside the frame: 1 + 2 = 3 and 3 + 2 = 5. Centred text
    // uses the full width of the panel, and the top does not depend on the pen.
    const std::vector<Case> cases = {
        {paLeft, 1, 3},
        {paLeft, 3, 5},
        {paCenter, 1, (342 - textWidth) / 2},
    };
    for (const Case& c : cases) {
        panel.setAligment(c.alignment);
        panel.setPen(QPen(Qt::blue, c.penWidth));
        EXPECT_EQ(panel.TextPosition(), QPoint(c.left, top)) << c.left;
        // The search starts at x = penWidth to skip the frame. The first ink may lie up to 2
        // pixels right of the text position, because a glyph need not fill its box from the very
        // edge.
        const int ink =
            FirstInkColumn(Snapshot(panel), QRect(c.penWidth, 4, 300, 16), QColor(Qt::white));
        EXPECT_GE(ink, c.left);
        EXPECT_LE(ink, c.left + 2);
    }
}

TEST(PanelPB, PenSetsTheFrame) {
    TPanelPB panel;
    panel.setCaption(QStringLiteral(" "));
    panel.setColors(1);
    panel.setColorGrad1(clWhite);
    panel.setPen(QPen(QColor(128, 0, 0), 3));
    const QImage image = Snapshot(panel);
    // A pen of 3 lies wholly inside the panel, on columns 0 to 2 and 101 to 103, and the fill
    // begins at column 3.
    for (int x : {0, 1, 2}) {
        EXPECT_EQ(image.pixelColor(x, 12), QColor(128, 0, 0)) << x;
        EXPECT_EQ(image.pixelColor(103 - x, 12), QColor(128, 0, 0)) << x;
    }
    EXPECT_EQ(image.pixelColor(3, 12), QColor(255, 255, 255));
    panel.setPenColor(ColorValueFromRgb(0, 128, 128));
    // Pixel (1, 1) belongs to the frame only while it is wider than one pixel, so this also shows
    // that a new colour keeps the width of 3.
    EXPECT_EQ(Snapshot(panel).pixelColor(1, 1), QColor(0, 128, 128));
}

} // namespace
} // namespace analyzer
