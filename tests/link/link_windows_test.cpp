#include "link/find_port_window.h"
#include "link/link_view.h"
#include "link/serial_port.h"
#include "shell/ports_list_window.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include "link_fixture.h"
#include "pty_peer.h"
#include "support/scripted_operator.h"
#include "support/test_clock.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace analyzer::test {
namespace {

// Saves a picture of the window when ANALYZER_SHOTS names a folder, for a person to look at.
void Shot(QWidget& window, const char* name) {
    const char* folder = std::getenv("ANALYZER_SHOTS");
    if (folder != nullptr) {
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                           QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

TEST(PortsListWindowTest, ListsThePortsPresentOnePerLineAndCloses) {
    IsolatedSerialPort isolated;
    IsolatedPorts& ports = isolated.ports;
    SerialPort& port = isolated.port;

    TForm1 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Последовательные порты"));
    EXPECT_EQ(window.size(), QSize(296, 348));
    EXPECT_EQ(window.LumColorPanel1->Text(), QStringLiteral("Закрыть"));

    window.ShowPorts(port);
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());

    PtyPeer first;
    PtyPeer second;
    ports.MapPort(12, second.SlavePath());
    ports.MapPort(3, first.SlavePath());
    window.ShowPorts(port);
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("COM3\nCOM12"));
    EXPECT_TRUE(window.LabelAccess->isHidden());
    EXPECT_TRUE(port.PortTable[0].isEmpty()); // the list leaves the search's table alone
    Shot(window, "ports_list");

    // "Закрыть" ends the modal window.
    QTimer::singleShot(0, &window, [&] { window.LumColorPanel1->clicked(); });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

TEST(FindPortWindowTest, ThePanelTakesTheColourAndCaptionOfEachStep) {
    TFindPort window;
    const struct {
        ColorValue color;
        const char* caption;
        const char* shot;
    } steps[] = {
        {clRed, "Поиск порта ...", "find_port_searching"},
        {clRed, "Проверка порта COM3", "find_port_trying"},
        {clGreen, "АИКП №100123  на порте COM3 найден", "find_port_found"},
    };
    for (const auto& step : steps) {
        window.SetPanelColor(step.color);
        window.SetPanelCaption(QString::fromUtf8(step.caption));
        EXPECT_EQ(window.PanelPB1->Caption(), QString::fromUtf8(step.caption));
        EXPECT_EQ(window.PanelPB1->FontColor(), step.color);
        EXPECT_EQ(window.PanelPB1->Pen().color(), ToQColor(step.color));
        Shot(window, step.shot);
    }
    window.ShowNow();
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

} // namespace
} // namespace analyzer::test
