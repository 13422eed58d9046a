#include "util/screen_fit.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace analyzer {

void PrintTo(const StoredPlacement& p, std::ostream* os) {
    *os << p.left << ", " << p.top << " " << p.width << " x " << p.height;
}

namespace {

TEST(FitFrameOnScreen, MovesInShrinksAndKeepsTheTitleBarReachable) {
    const QRect screen(0, 0, 1366, 738); // 1366 x 768 with a 30-pixel panel below
    const QSize minimum(664, 610);       // 660 x 580 and a 30-pixel frame
    const struct {
        const char* name;
        QRect frame;
        QRect available;
        QRect expected;
    } cases[] = {
        {"fits: unchanged", {100, 20, 1054, 700}, screen, {100, 20, 1054, 700}},
        // 1050 x 670 centred on an 800 x 640 main window at the top: the title bar was above.
        {"above the top", {-125, -15, 1054, 700}, screen, {0, 0, 1054, 700}},
        {"below and right", {900, 300, 1054, 700}, screen, {312, 38, 1054, 700}},
        {"second screen to the right",
         {1300, 10, 1054, 700},
         {1366, 0, 1920, 1050},
         {1366, 10, 1054, 700}},
        {"taller than the screen: shrunk",
         {0, -50, 1054, 700},
         {0, 0, 1024, 650},
         {0, 0, 1024, 650}},
        // Not even the minimum fits: the top left corner, and so the title bar, stays on.
        {"smaller than the minimum", {-40, -40, 1054, 700}, {0, 0, 640, 480}, {0, 0, 664, 610}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitFrameOnScreen(c.frame, c.available, minimum), c.expected) << c.name;
    }
}

// The placements a settings file may hold, the probe's among them: the window must come up on
// the screen and at least as large as the least size (inside), the frame of 8, 32, 8, 8 around.
TEST(FitPlacementOnScreen, AnyStoredNumbersGiveAWindowOnTheScreen) {
    const QRect screen(0, 0, 1280, 994); // 1280 x 1024 with a 30-pixel panel below
    const QMargins frame(8, 32, 8, 8);
    const QSize least(640, 480);
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        StoredPlacement stored;
        QRect available;
        StoredPlacement expected;
    } cases[] = {
        {"fits: unchanged", {5, 5, 800, 640}, screen, {5, 5, 800, 640}},
        {"width 0", {5, 5, 0, 640}, screen, {5, 5, 640, 640}},
        {"negative width", {5, 5, -300, 640}, screen, {5, 5, 640, 640}},
        {"height 0", {5, 5, 800, 0}, screen, {5, 5, 800, 480}},
        {"left 99999", {99999, 5, 800, 640}, screen, {1280 - 816, 5, 800, 640}},
        {"far above and left", {-5000, -5000, 800, 640}, screen, {0, 0, 800, 640}},
        {"the largest numbers", {Max, Max, Max, Max}, screen, {0, 0, 1264, 954}},
        {"the smallest numbers", {Min, Min, Min, Min}, screen, {0, 0, 640, 480}},
        {"second screen", {1400, 100, 0, 0}, {1280, 0, 1920, 1080}, {1400, 100, 640, 480}},
        // A screen smaller than the least size: the window takes what there is.
        {"small screen", {5, 5, 0, 0}, {0, 0, 600, 400}, {0, 0, 584, 360}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitPlacementOnScreen(c.stored, frame, c.available, least), c.expected) << c.name;
    }
}

} // namespace
} // namespace analyzer
