#include "util/screen_fit.h"

#include <gtest/gtest.h>

namespace analyzer {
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

} // namespace
} // namespace analyzer
