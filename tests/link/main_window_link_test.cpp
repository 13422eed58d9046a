#include "shell/main_window.h"
#include "widgets/panel_pb.h"

#include "link_fixture.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/test_clock.h"
#include "support/ui_events.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace analyzer::test {
namespace {

// The link's part of the main window, against a simulated analyzer.
class MainWindowLinkTest : public ::testing::Test {
protected:
    MainWindowLinkTest() {
        window.SetUnattended(true);
        window.session().link.SetPortRoots(ports.Roots());
        server.Start(nullptr, ports.dir.file(QStringLiteral("analyzer")));
        ports.MapPort(2, ports.dir.file(QStringLiteral("analyzer")));
    }

    // The order of the members matters. The window is built from the clock and the folder, and the
    // server from the device; destruction runs backwards, so each user goes before what it uses.
    IsolatedPorts ports;
    TestClock clock;
    TMain window{clock, ProgramPaths::For(ports.dir.file(QStringLiteral("analyzer")),
                                          ports.dir.path(), QString())};
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
};

TEST_F(MainWindowLinkTest, ReadingTheNumberFindsTheAnalyzerAndShowsItsPort) {
    device.SetSerialNumber(4242);
    window.Item("MenuItem18")->trigger();
    EXPECT_EQ(window.PanelPB4->Caption().left(31),
              QStringLiteral("Серийный номер анализатора 4242"));
    EXPECT_EQ(window.PanelPB1->Caption(), QStringLiteral("COM2"));
    EXPECT_EQ(window.session().settings.Port, 2);

    window.Item("MenuItem82")->trigger();
    EXPECT_TRUE(window.PanelPB4->Caption().startsWith(QStringLiteral("Версия ПО анализатора ")));

    // The watchdog: blue while the port is there; teal and blank once it has gone.
    QMetaObject::invokeMethod(window.Timer3, "timeout", Qt::DirectConnection);
    EXPECT_EQ(window.PanelPB1->Pen().color(), ToQColor(clBlue));
    server.Vanish();
    QMetaObject::invokeMethod(window.Timer3, "timeout", Qt::DirectConnection);
    EXPECT_EQ(window.PanelPB1->Pen().color(), ToQColor(clTeal));
    EXPECT_EQ(window.PanelPB1->Caption(), QStringLiteral(" "));
    EXPECT_FALSE(window.session().link.Port().PortIsOpen);
}

// The same from the keyboard and the mouse: Ctrl+N, then "Номер версии ПО" and the option
// "Старый протокол обмена" clicked in their menus.
TEST_F(MainWindowLinkTest, ShortcutAndMenusReachTheLinkItems) {
    device.SetSerialNumber(4242);
    window.resize(1005, 632);
    ASSERT_TRUE(ShowActive(window));
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(
        window.PanelPB4->Caption().startsWith(QStringLiteral("Серийный номер анализатора 4242")));
    EXPECT_EQ(window.PanelPB1->Caption(), QStringLiteral("COM2"));

    QMenu* analyzer = OpenMenuBarMenu(*window.menuBar(), QStringLiteral("Анализатор"));
    ASSERT_NE(analyzer, nullptr);
    ASSERT_TRUE(ClickMenuItem(*analyzer, *window.Item("MenuItem82")));
    EXPECT_TRUE(window.PanelPB4->Caption().startsWith(QStringLiteral("Версия ПО анализатора ")));

    QMenu* options = OpenMenuBarMenu(*window.menuBar(), QStringLiteral("Опции"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(ChooseByKeyboard(*options, *window.Item("MenuItem88")));
    EXPECT_TRUE(window.Item("MenuItem88")->isChecked());
    EXPECT_TRUE(window.session().link.FlagOldConnect());
}

TEST_F(MainWindowLinkTest, AnalyzerItemsAreDisabledWhileAnExchangeWaits) {
    window.Item("MenuItem18")->trigger();
    server.SetPaced(true); // 500 bytes take about 90 ms on the line
    // The exchange handles pending events while it waits: a timer due now fires inside the wait.
    bool enabledDuringExchange = true;
    bool ranDuringExchange = false;
    QTimer::singleShot(0, &window, [&] {
        ranDuringExchange = window.session().link.Busy();
        enabledDuringExchange = window.Item("MenuItem18")->isEnabled();
    });
    window.session().link.Exchange(68, 0, 0, 0, 500, 100, 200);
    EXPECT_EQ(window.session().link.LinkError(), 0);
    EXPECT_TRUE(ranDuringExchange);
    EXPECT_FALSE(enabledDuringExchange);
    EXPECT_TRUE(window.Item("MenuItem18")->isEnabled());
    EXPECT_TRUE(window.Item("MenuItem82")->isEnabled());
}

TEST_F(MainWindowLinkTest, TheOldProtocolItemSetsTheOption) {
    EXPECT_FALSE(window.Item("MenuItem88")->isChecked());
    window.Item("MenuItem88")->trigger();
    EXPECT_TRUE(window.Item("MenuItem88")->isChecked());
    EXPECT_TRUE(window.session().link.FlagOldConnect());
    // The item toggles: the second trigger must take the option back out of the link, not just set
    // it again.
    window.Item("MenuItem88")->trigger();
    EXPECT_FALSE(window.session().link.FlagOldConnect());
}

} // namespace
} // namespace analyzer::test
