#include "widgets/button_paint_box.h"

#include "control_test_support.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace analyzer {
namespace {

using test::DarkestPixel;
using test::RecordingClock;
using test::Snapshot;

class ButtonPaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(260, 60);
        // The window is the parent and deletes the button, so this plain pointer is valid while
        // window_ lives.
        button = new TButtonPaintBox(window_.get());
        button->setObjectName(QStringLiteral("ButtonPaintBox1"));
        button->move(10, 10);
        button->setClock(&clock);
        // The pointer starts away from the button, wherever the last test left it.
        QCursor::setPos(window_->mapToGlobal(QPoint(250, 55)));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Pending enter and leave events must be handled before the look is checked, or they could
        // change it during a test.
        QApplication::processEvents();
        ASSERT_EQ(button->CurrentLook(), ControlLook::Leave);
    }

    std::unique_ptr<QWidget> window_;
    TButtonPaintBox* button = nullptr;
    RecordingClock clock;
};

TEST_F(ButtonPaintBoxTest, DesignSizeAndEmptyCaption) {
    EXPECT_EQ(button->size(), QSize(104, 24));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->DelayPress(), 50);
    EXPECT_EQ(button->Radius(), 0);
    const QImage image = Snapshot(*button);
    EXPECT_EQ(button->Caption(), QStringLiteral("ButtonPaintBox1"));
    // The region stays 4 pixels inside the 104 x 24 button, because the blue frame also has red 0
    // and would pass for dark text.
    EXPECT_LE(DarkestPixel(image, QRect(4, 4, 96, 16)).red(), 60);
    EXPECT_EQ(image.pixelColor(0, 12), QColor(0, 0, 255)) << "blue frame at rest";
}

TEST_F(ButtonPaintBoxTest, LooksFollowTheMouseAndThePress) {
    QSignalSpy clicks(button, &TButtonPaintBox::clicked);
    EXPECT_EQ(button->CurrentLook(), ControlLook::Leave);
    QTest::mouseMove(button, QPoint(50, 12));
    EXPECT_EQ(button->CurrentLook(), ControlLook::Enter);
    EXPECT_FALSE(button->hasFocus());

    ControlLook during = ControlLook::Leave;
    QColor frameDuring;
    // The pressed look is over by the time mousePress returns, so it can be sampled only from
    // inside the pause.
    clock.onPause = [&] {
        during = button->CurrentLook();
        frameDuring = Snapshot(*button).pixelColor(0, 12);
    };
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(clock.pauses, std::vector<int>{50});
    EXPECT_EQ(during, ControlLook::Press);
    EXPECT_EQ(frameDuring, QColor(255, 0, 255));
    EXPECT_EQ(button->CurrentLook(), ControlLook::Enter);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseMove(window_.get(), QPoint(200, 50));
    EXPECT_EQ(button->CurrentLook(), ControlLook::Leave);
}

TEST_F(ButtonPaintBoxTest, DisabledButtonHasGreyTextAndNoClick) {
    QSignalSpy clicks(button, &TButtonPaintBox::clicked);
    TParameters leave = button->ParamLeave();
    // One plain white background colour leaves the caption as the darkest thing in the sampled
    // region.
    leave.Colors = 1;
    leave.Color1 = clWhite;
    button->setParamLeave(leave);
    button->setCaption(QStringLiteral("Закрыть"));
    button->setEnabled(false);
    QTest::mouseMove(button, QPoint(50, 12));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(button->CurrentLook(), ControlLook::Leave);
    // The lower bound rejects black text (red 0) and the upper one rejects missing text (red 255).
    const QColor grey = DarkestPixel(Snapshot(*button), QRect(4, 4, 96, 16));
    EXPECT_GE(grey.red(), 128);
    EXPECT_LE(grey.red(), 150);
}

// Disabled under the pointer, the button gets no leave event: enabled again it must not keep the
// hover look once the pointer has gone, and must show it while the pointer is still there.
TEST_F(ButtonPaintBoxTest, HoverLookAfterBeingDisabledFollowsThePointer) {
    QCursor::setPos(button->mapToGlobal(QPoint(50, 12)));
    QTest::mouseMove(button, QPoint(50, 12));
    ASSERT_EQ(button->CurrentLook(), ControlLook::Enter);
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentLook(), ControlLook::Leave);
    button->setEnabled(true);
    EXPECT_EQ(button->CurrentLook(), ControlLook::Enter);

    button->setEnabled(false);
    // The pointer leaves while the button is disabled, so enabling it must look at where the
    // pointer is now.
    QCursor::setPos(window_->mapToGlobal(QPoint(250, 55)));
    button->setEnabled(true);
    EXPECT_EQ(button->CurrentLook(), ControlLook::Leave);
}

TEST_F(ButtonPaintBoxTest, RoundedCornersLeaveTheParentShowing) {
    window_->setAutoFillBackground(true);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    window_->setPalette(palette);
    TParameters leave = button->ParamLeave();
    leave.Colors = 1;
    leave.Color1 = clWhite;
    leave.BevelWidth = 2;
    button->setParamLeave(leave);
    // A space keeps the middle clear; with an empty caption the object name would be drawn there.
    button->setCaption(QStringLiteral(" "));
    button->setRadius(8);
    // Grabbing the window, cropped to the button, includes the parent's green behind the cut
    // corners. Coordinates are still the button's own.
    const QImage image = window_->grab(button->geometry()).toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(103, 23), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(0, 12), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 12), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 12), QColor(255, 255, 255));
}

// The button takes no keyboard focus; its window answers its keys for it: pressed look, then the
// click, wherever the keyboard is in the window, and never while the button is disabled or hidden.
TEST_F(ButtonPaintBoxTest, ItsWindowAnswersItsKeysWhileItIsEnabled) {
    auto* edit = new QLineEdit(window_.get());
    edit->setGeometry(130, 10, 100, 24);
    edit->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); }));
    edit->setFocus();
    button->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Left)});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Enter или Alt+←"));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QSignalSpy clicks(button, &TButtonPaintBox::clicked);
    ControlLook during = ControlLook::Leave;
    clock.onPause = [&] {
        during = button->CurrentLook();
    };

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(during, ControlLook::Press);
    EXPECT_EQ(clock.pauses, std::vector<int>{50});
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(edit, Qt::Key_Left); // the edit's own key
    EXPECT_EQ(clicks.count(), 3);

    button->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    button->setEnabled(true);
    button->hide();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
    button->show();

    // Keys given anew replace the old ones.
    button->setKeys({QKeySequence(Qt::Key_Escape)});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Esc"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks.count(), 4);
}

TEST(KeyNames, AsThePersonReadsThem) {
    EXPECT_EQ(KeyName(QKeySequence(Qt::Key_Return)), QStringLiteral("Enter"));
    EXPECT_EQ(KeyName(QKeySequence(Qt::Key_Escape)), QStringLiteral("Esc"));
    EXPECT_EQ(KeyName(QKeySequence(Qt::ALT | Qt::Key_Right)), QStringLiteral("Alt+→"));
    EXPECT_EQ(KeyName(QKeySequence(Qt::CTRL | Qt::Key_Up)), QStringLiteral("Ctrl+↑"));
    EXPECT_EQ(KeyName(QKeySequence(Qt::Key_PageUp)), QStringLiteral("PgUp"));
    EXPECT_EQ(KeyName(QKeySequence(Qt::Key_F1)), QStringLiteral("F1"));
}

} // namespace
} // namespace analyzer
