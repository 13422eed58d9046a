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
#include "support/ui_events.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer::test {
namespace {

// Saves a picture of the window when ANALYZER_SHOTS names a folder, for a person to look at.
void Shot(QWidget& window, const char* name) {
    const char* folder = std::getenv("ANALYZER_SHOTS");
    // With the variable unset nothing is drawn or written. The result of save() is not checked, so
    // a folder that does not exist costs the picture but fails no test.
    if (folder != nullptr) {
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                           QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

// The port names of the list, one per line, without their states.
QString ListedNames(const TForm1& window) {
    QStringList names;
    for (const QString& line : window.Memo1->toPlainText().split(QLatin1Char('\n'))) {
        names << line.section(QLatin1Char(' '), 0, 0);
    }
    return names.join(QLatin1Char('\n'));
}

TEST(PortsListWindowTest, ListsThePortsPresentOnePerLineAndCloses) {
    IsolatedSerialPort isolated;
    IsolatedPorts& ports = isolated.ports;
    SerialPort& port = isolated.port;

    TForm1 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Последовательные порты"));
    EXPECT_EQ(window.size(), QSize(296, 348));
    EXPECT_EQ(window.LumColorPanel1->Text(), QStringLiteral("Закрыть"));

    port.EnumeratePorts();
    window.ShowPorts(port.Directory());
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());

    PtyPeer first;
    PtyPeer second;
    ports.MapPort(12, second.SlavePath());
    ports.MapPort(3, first.SlavePath());
    port.EnumeratePorts();
    window.ShowPorts(port.Directory());
    EXPECT_EQ(ListedNames(window), QStringLiteral("COM3\nCOM12"));
    EXPECT_TRUE(window.LabelAccess->isHidden());
    EXPECT_TRUE(port.PortTable[0].isEmpty()); // the list leaves the search's table alone
    Shot(window, "ports_list");

    // "Закрыть" ends the modal window; the list scrolls from the keyboard.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(ClickOn(*window.Memo1->viewport()));
        PressKey(Qt::Key_End);
        EXPECT_TRUE(window.Memo1->textCursor().atEnd());
        EXPECT_TRUE(Click(window, "LumColorPanel1"));
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

TEST(PortsListWindowTest, JudgesAccessFromTheNodesModeWithoutOpeningAnyPort) {
    IsolatedSerialPort isolated;
    IsolatedPorts& ports = isolated.ports;
    SerialPort& port = isolated.port;
    PtyPeer open;
    PtyPeer closed;
    ports.MapPort(3, open.SlavePath());
    ports.MapPort(4, closed.SlavePath());
    ports.dir.write(QStringLiteral("Analyzer.ports"),
                    ports.dir.read(QStringLiteral("Analyzer.ports")) + "COM9=/dev/tty\x02\n");
    // Someone who neither owns the nodes nor is in their group: the other bits decide.
    const UserIdentity stranger{4242, 4242, {}};
    ASSERT_EQ(::chmod(QFile::encodeName(open.SlavePath()).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closed.SlavePath()).constData(), 0660), 0);

    // Every open of either node would show here.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const PtyPeer* peer : {&open, &closed}) {
        ASSERT_GE(
            ::inotify_add_watch(watch, QFile::encodeName(peer->SlavePath()).constData(), IN_OPEN),
            0);
    }
    auto opened = [watch] {
        alignas(inotify_event) char events[4096];
        return ::read(watch, events, sizeof events) > 0;
    };

    TForm1 window;
    port.EnumeratePorts();
    window.ShowPorts(port.Directory(), stranger);
    EXPECT_EQ(ListedNames(window), QStringLiteral("COM3\nCOM4"));
    EXPECT_FALSE(opened()) << "the ports list opened a port";
    ASSERT_FALSE(window.LabelAccess->isHidden());
    const QString notes = window.LabelAccess->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("COM4 (") + closed.SlavePath() + ')'))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains(QStringLiteral("COM3 ("))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("войдите в систему заново")));
    EXPECT_TRUE(notes.startsWith(QStringLiteral(
        "Строка 3 файла Analyzer.ports не принята: путь порта COM9 содержит управляющий символ.")))
        << notes.toStdString();
    Shot(window, "ports_list_denied");

    // The watch does see an open: the port search's probe still opens.
    port.ProbePort(QStringLiteral("COM4"));
    EXPECT_TRUE(opened());
    ::close(watch);

    // With the rights the notes go.
    port.EnumeratePorts();
    window.ShowPorts(port.Directory(), UserIdentity{0, 0, {}});
    EXPECT_FALSE(window.LabelAccess->text().contains(QStringLiteral("COM4 (")));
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
    // The steps share one window, so a colour or caption left over from the step before would show
    // as a failure.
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
