#include "analysis/graph_window.h"
#include "shell/main_window.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "widgets/panel_pb.h"

#include <QAction>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

TEST(MainWindowAnalysis, VirtualSpeedOptionFollowsTheMenuAndIsSaved) {
    test::TempProgramDir dir;
    test::TestClock clock;
    TMain window(clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), ""));
    window.SetUnattended(true);
    ASSERT_NE(window.GraphForm, nullptr);
    EXPECT_FALSE(window.GraphForm->isVisible());
    ASSERT_TRUE(window.MenuItem60->isEnabled());
    EXPECT_FALSE(window.MenuItem60->isChecked());

    window.MenuItem60->trigger();
    EXPECT_TRUE(window.MenuItem60->isChecked());
    EXPECT_TRUE(window.session().settings.FlagVirtualSpeed);
    EXPECT_EQ(window.PanelPB4->Caption(), "Расчет виртуальной скорости разрешен");
    EXPECT_TRUE(window.session().settings.SettingsText().contains("FlagVirtualSpeed=TRUE"));

    window.MenuItem60->trigger();
    EXPECT_FALSE(window.session().settings.FlagVirtualSpeed);
    EXPECT_EQ(window.PanelPB4->Caption(), "Расчет виртуальной скорости запрещен");
}

} // namespace
} // namespace analyzer
