/*
 * Exercises TLumColorPanel as a button and as a display field, using two panels in an active
 * window so that focus can move between them. Focus gives a panel its Enter look, and moving the
 * mouse over a button panel takes the focus there. A press shows the Press look for the length of
 * a clock pause. Both panels share one RecordingClock, whose callback samples that short state and
 * whose list records the pauses of either panel.
 */
#include "widgets/lum_color_panel.h"

#include "control_test_support.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace analyzer {
namespace {

using test::DarkestPixel;
using test::FirstInkColumn;
using test::RecordingClock;
using test::Snapshot;

// The second line from the top of each default look: one step into its three-colour gradient.
const QColor kLeaveLine1(138, 138, 138);
// White after one of the 12 steps down to grey: 255 - 127 / 12 = 244.4, cut to 244.
const QColor kEnterLine1(244, 244, 244);
// Red towards grey (128, 128, 128): red falls to 244.4 while green and blue rise to 128 / 12 =
// 10.7, each cut to a whole number.
const QColor kPressLine1(244, 10, 10);

// A shown, active window with two colour-panel buttons side by side.
class ColorPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(260, 60);
        first = new TLumColorPanel(window_.get());
        // The name matters: it is the text expected while none has been set.
        first->setObjectName(QStringLiteral("LumColorPanel1"));
        first->move(10, 10);
        second = new TLumColorPanel(window_.get());
        second->setObjectName(QStringLiteral("LumColorPanel2"));
        second->move(130, 10);
        first->setClock(&clock);
        second->setClock(&clock);
        // The pointer starts away from the buttons, wherever the last test left it.
        QCursor::setPos(window_->mapToGlobal(QPoint(250, 55)));
        window_->show();
        window_->activateWindow();
        // Keyboard focus needs an active window, so the focus checks mean nothing unless this
        // succeeds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // Activation focuses the first button; the tests start with both at rest.
        first->clearFocus();
    }

    // Parent of both panels, which it deletes; the plain pointers below do not own them.
    std::unique_ptr<QWidget> window_;
    TLumColorPanel* first = nullptr;
    TLumColorPanel* second = nullptr;
    RecordingClock clock;
};

TEST_F(ColorPanelTest, DesignSizeAndDefaults) {
    EXPECT_EQ(first->size(), QSize(104, 24));
    EXPECT_EQ(first->DelayPress(), 50);
    EXPECT_EQ(first->ParamLeave().Color1, clGray);
    EXPECT_EQ(first->ParamLeave().Color2, clWhite);
    EXPECT_EQ(first->ParamLeave().BevelColor, clBlue);
    EXPECT_EQ(first->ParamEnter().Color1, clWhite);
    EXPECT_EQ(first->ParamEnter().BevelColor, clFuchsia);
    EXPECT_EQ(first->ParamPress().Color1, clRed);
    EXPECT_EQ(first->ParamPress().Color2, clGray);
    EXPECT_EQ(first->ParamLeave().Colors, 3);
}

TEST_F(ColorPanelTest, EmptyTextShowsTheName) {
    const QImage image = Snapshot(*first);
    EXPECT_EQ(first->Text(), QStringLiteral("LumColorPanel1"));
    // Dark text strokes over the light middle of the gradient.
    EXPECT_LE(DarkestPixel(image, QRect(4, 4, 96, 16)).red(), 40);
}

TEST_F(ColorPanelTest, CommonBevelSetsTheFrameOfEveryLook) {
    TParameters leave = first->ParamLeave();
    // The widths 0, 1 and 6 all differ from the common 3, so a look that kept its own width would
    // fail the frame check.
    leave.BevelWidth = 0;
    TParameters enter = first->ParamEnter();
    enter.BevelWidth = 1;
    TParameters press = first->ParamPress();
    press.BevelWidth = 6;
    for (TParameters* p : {&leave, &enter, &press}) {
        p->Colors = 1; // the frame shows against a plain background
        p->Color1 = clWhite;
    }
    first->setParamLeave(leave);
    first->setParamEnter(enter);
    first->setParamPress(press);
    first->setText(QStringLiteral(" "));
    first->setCommonBevel(3);

    // Samples three pixels inward from each side; in the 104 x 24 panel the last column is 103 and
    // the last row 23. The white pixels at depth 3 prove that the frame is no thicker than 3.
    auto expectFrame = [](const QImage& image, const QColor& bevel, const char* look) {
        for (int x : {0, 1, 2}) {
            EXPECT_EQ(image.pixelColor(x, 12), bevel) << look << " x=" << x;
            EXPECT_EQ(image.pixelColor(103 - x, 12), bevel) << look << " x=" << 103 - x;
            EXPECT_EQ(image.pixelColor(50, x), bevel) << look << " y=" << x;
            EXPECT_EQ(image.pixelColor(50, 23 - x), bevel) << look << " y=" << 23 - x;
        }
        EXPECT_EQ(image.pixelColor(3, 12), QColor(Qt::white)) << look;
        EXPECT_EQ(image.pixelColor(50, 3), QColor(Qt::white)) << look;
    };
    ASSERT_EQ(first->CurrentLook(), ControlLook::Leave);
    expectFrame(Snapshot(*first), QColor(0, 0, 255), "leave");
    // Focus is enough for the Enter look; the pointer is not over the panel.
    first->setFocus();
    ASSERT_EQ(first->CurrentLook(), ControlLook::Enter);
    expectFrame(Snapshot(*first), QColor(255, 0, 255), "enter");
    QImage pressed;
    // Return goes back to the Enter look before keyClick ends, so the pressed image has to be
    // taken during the pause.
    clock.onPause = [&] {
        pressed = Snapshot(*first);
    };
    QTest::keyClick(first, Qt::Key_Return);
    expectFrame(pressed, QColor(255, 0, 255), "press");

    // Without CommonBevel each look has its own width; 0 still draws one pixel.
    first->setCommonBevel(0);
    // Back to the Leave look, whose own width was set to 0 above.
    first->clearFocus();
    const QImage thin = Snapshot(*first);
    EXPECT_EQ(thin.pixelColor(0, 12), QColor(0, 0, 255));
    EXPECT_EQ(thin.pixelColor(1, 12), QColor(Qt::white));
}

TEST_F(ColorPanelTest, EnterShowsThePressedLookForItsDelayThenClicks) {
    QSignalSpy clicks(first, &TLumColorPanel::clicked);
    QSignalSpy keys(first, &TLumColorPanel::KeyDown);
    first->setFocus();
    ControlLook lookDuringPause = ControlLook::Leave;
    // Starts at -1 so that the later check for 0 also proves that the callback ran.
    int clicksDuringPause = -1;
    QImage pressed;
    clock.onPause = [&] {
        lookDuringPause = first->CurrentLook();
        clicksDuringPause = int(clicks.count());
        pressed = Snapshot(*first);
    };
    QTest::keyClick(first, Qt::Key_Return);

    EXPECT_EQ(clock.pauses, std::vector<int>{50});
    EXPECT_EQ(lookDuringPause, ControlLook::Press);
    EXPECT_EQ(clicksDuringPause, 0) << "the click comes after the pressed look";
    EXPECT_EQ(pressed.pixelColor(50, 1), kPressLine1) << "red top of the pressed look";
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(first->CurrentLook(), ControlLook::Enter);
    EXPECT_EQ(Snapshot(*first).pixelColor(50, 1), kEnterLine1);

    // The keypad Enter clicks too; other keys only reach the key handler.
    QTest::keyClick(first, Qt::Key_Enter);
    QTest::keyClick(first, Qt::Key_A);
    EXPECT_EQ(clicks.count(), 2);
    // Return, keypad Enter and A are all reported, although A adds no click.
    EXPECT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(2).at(0).toInt(), int(Qt::Key_A));
}

TEST_F(ColorPanelTest, MouseClickShowsThePressedLookAndClicksOnRelease) {
    QSignalSpy clicks(first, &TLumColorPanel::clicked);
    // A delay other than the default 50 shows that the property is what reaches the clock.
    first->setDelayPress(120);
    ControlLook lookDuringPause = ControlLook::Leave;
    clock.onPause = [&] {
        lookDuringPause = first->CurrentLook();
    };
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(clock.pauses, std::vector<int>{120});
    EXPECT_EQ(lookDuringPause, ControlLook::Press);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks.count(), 1);

    // Released outside the control: no click. The right button never clicks.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(50, 12));
    // Positions are relative to the panel, which is 104 wide, so x = 150 lies outside it.
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(150, 12));
    QTest::mouseClick(first, Qt::RightButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ColorPanelTest, FocusFollowsTheMouse) {
    first->setFocus();
    ASSERT_EQ(first->CurrentLook(), ControlLook::Enter);
    QTest::mouseMove(second, QPoint(50, 12));
    // Lets queued events, such as repaints, be handled before the looks are compared.
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->CurrentLook(), ControlLook::Enter);
    EXPECT_EQ(first->CurrentLook(), ControlLook::Leave);
    // The previous button repaints at rest.
    EXPECT_EQ(Snapshot(*first).pixelColor(50, 1), kLeaveLine1);
    EXPECT_EQ(Snapshot(*second).pixelColor(50, 1), kEnterLine1);
}

TEST_F(ColorPanelTest, DisabledButtonHasGreyTextAndNoClick) {
    QSignalSpy clicks(first, &TLumColorPanel::clicked);
    // The second panel gets the same settings but stays enabled, as the reference for normal dark
    // text.
    for (TLumColorPanel* panel : {first, second}) {
        TParameters leave = panel->ParamLeave();
        leave.Colors = 1;
        leave.Color1 = clWhite;
        panel->setParamLeave(leave);
        panel->setText(QStringLiteral("Выход"));
    }
    first->setEnabled(false);
    QTest::mouseMove(first, QPoint(50, 12));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(50, 12));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(first->hasFocus());
    // An empty list means that neither the mouse nor the key started a pressed look.
    EXPECT_TRUE(clock.pauses.empty());
    // Antialiased strokes come close to the text colour but never pass it.
    const QColor grey = DarkestPixel(Snapshot(*first), QRect(4, 4, 96, 16));
    EXPECT_GE(grey.red(), 128);
    EXPECT_LE(grey.red(), 150);
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_LE(DarkestPixel(Snapshot(*second), QRect(4, 4, 96, 16)).red(), 40);
}

TEST_F(ColorPanelTest, SingleColourPaintsColor1Only) {
    TParameters leave = first->ParamLeave();
    leave.Colors = 1;
    leave.Color1 = ColorValueFromRgb(10, 200, 30);
    first->setParamLeave(leave);
    first->setText(QStringLiteral(" "));
    const QImage image = Snapshot(*first);
    // Rows 1 to 22 and columns 1 and 102 lie just inside the one-pixel frame. A gradient would
    // change colour along them.
    for (int y = 1; y < 23; ++y) {
        EXPECT_EQ(image.pixelColor(1, y), QColor(10, 200, 30)) << y;
        EXPECT_EQ(image.pixelColor(102, y), QColor(10, 200, 30)) << y;
    }
}

TEST_F(ColorPanelTest, TextPositionFollowsAlignmentAndFrame) {
    TParameters leave = first->ParamLeave();
    leave.Colors = 1;
    leave.Color1 = clWhite;
    leave.BevelWidth = 5; // half width 2
    first->setParamLeave(leave);
    first->setText(QStringLiteral("Ок"));
    // Measured with the font of the look under test, so the expected positions hold for whatever
    // font is installed.
    const QFontMetrics metrics(leave.Font, first);
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("Ок"));
    const int top = (24 - metrics.height()) / 2;
    struct Case {
        TextPlacement placement;
        int left;
    };
    // Left and right keep the half frame width plus one pixel from the edge: 2 + 1 = 3 on the
    // left. Centring ignores the frame.
    const std::vector<Case> cases = {
        {TextPlacement::Left, 3},
        {TextPlacement::Center, (104 - textWidth) / 2},
        {TextPlacement::Right, 104 - textWidth - 2 - 1},
    };
    for (const Case& c : cases) {
        first->setAlignment(c.placement);
        EXPECT_EQ(first->TextPosition(ControlLook::Leave), QPoint(c.left, top));
        // The strokes begin at the text's left edge or a pixel or two after (side bearing).
        const int ink = FirstInkColumn(Snapshot(*first), QRect(5, 5, 94, 14), QColor(Qt::white));
        // The search starts at column 5 to skip the frame, and left-aligned text at 3 begins under
        // it. The earliest ink that can be found is therefore at max(3, 5) = 5.
        EXPECT_GE(ink, std::max(c.left, 5)) << int(c.placement);
        EXPECT_LE(ink, std::max(c.left, 5) + 2) << int(c.placement);
    }
    // With a thin frame the half width counts as 1.
    leave.BevelWidth = 1;
    first->setParamLeave(leave);
    first->setAlignment(TextPlacement::Left);
    // 1 / 2 is 0 in whole numbers and is raised to 1; with the extra pixel the text starts at 2.
    EXPECT_EQ(first->TextPosition(ControlLook::Leave).x(), 2);
}

TEST_F(ColorPanelTest, PanelModeOnlyDisplays) {
    QSignalSpy clicks(first, &TLumColorPanel::clicked);
    // The first panel stays a button and holds the focus, so a display field that took it would be
    // noticed.
    second->setPanelMode(pmPanel);
    first->setFocus();
    QTest::mouseMove(second, QPoint(50, 12));
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus()) << "a display field leaves the focus where it is";
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(second->CurrentLook(), ControlLook::Leave);
    // With no pause recorded, the press did not run the pressed look at all, not even briefly.
    EXPECT_TRUE(clock.pauses.empty());
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(50, 12));
}

} // namespace
} // namespace analyzer
