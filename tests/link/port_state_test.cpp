// The state of each port, told without opening it, and the causes a search in vain names.
#include "link/analyzer_commands.h"
#include "link/port_state.h"
#include "link/protocol_trace.h"
#include "shell/ports_list_window.h"

#include "link_fixture.h"
#include "pty_peer.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer::test {
namespace {

// A pseudo-terminal whose slave nobody has open: the master alone is held, as a USB adapter
// nobody uses.
class BarePty {
public:
    BarePty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            slave_ = QString::fromLocal8Bit(::ptsname(master_));
        }
    }
    ~BarePty() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    BarePty(const BarePty&) = delete;
    BarePty& operator=(const BarePty&) = delete;
    QString Slave() const { return slave_; }
    void Chmod(mode_t mode) const { ::chmod(QFile::encodeName(slave_).constData(), mode); }

private:
    int master_ = -1;
    QString slave_;
};

// Another program that holds a device open, and with lock set also flocks it, until it ends.
class Holder {
public:
    Holder(const QString& path, bool lock) {
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import fcntl, os, sys, time\n"
                                       "fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
                                       "if sys.argv[2] == '1':\n"
                                       "    fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                       "print('held', flush=True)\n"
                                       "time.sleep(120)\n"),
                        path, lock ? QStringLiteral("1") : QStringLiteral("0")});
        process_.waitForStarted(10000);
        while (process_.state() == QProcess::Running && !process_.canReadLine()) {
            process_.waitForReadyRead(100);
        }
        held_ = process_.readLine().trimmed() == "held";
    }
    ~Holder() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    bool Held() const { return held_; }
    pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }
    // How the ports list names it.
    QString Named() const { return QStringLiteral("python3 (PID %1)").arg(Pid()); }

private:
    QProcess process_;
    bool held_ = false;
};

bool HasPid(const std::vector<PortHolder>& holders, pid_t pid) {
    return std::any_of(holders.begin(), holders.end(),
                       [pid](const PortHolder& h) { return h.pid == pid; });
}

// Someone who neither owns the nodes nor is in their group: the other bits decide.
const UserIdentity Stranger{4242, 4242, {}};

TEST(PortState, FreeBusyNoPermissionAbsentAndThisProgramsOwn) {
    BarePty free;
    BarePty locked;
    BarePty opened;
    BarePty closed;
    ASSERT_FALSE(free.Slave().isEmpty());
    for (const BarePty* pty : {&free, &locked, &opened}) {
        pty->Chmod(0666);
    }
    closed.Chmod(0);
    const Holder locker(locked.Slave(), true);
    const Holder opener(opened.Slave(), false);
    ASSERT_TRUE(locker.Held() && opener.Held()) << "python3 is needed for the holders";
    PtyPeer own; // this process holds its slave open

    const PortState freeState = JudgePort(free.Slave(), Stranger);
    EXPECT_EQ(freeState.condition, PortCondition::Free);
    EXPECT_EQ(PortStateText(freeState), QStringLiteral("свободен"));

    // A lock shows in /proc/locks, whoever holds it; an open descriptor in /proc/PID/fd.
    EXPECT_TRUE(HasPid(LockHolders(locked.Slave()), locker.Pid()));
    EXPECT_TRUE(LockHolders(opened.Slave()).empty());
    EXPECT_TRUE(HasPid(OpenHolders(opened.Slave()), opener.Pid()));
    for (const Holder* holder : {&locker, &opener}) {
        const QString path = holder == &locker ? locked.Slave() : opened.Slave();
        const PortState state = JudgePort(path, Stranger);
        EXPECT_EQ(state.condition, PortCondition::Busy) << path.toStdString();
        EXPECT_EQ(PortStateText(state), QStringLiteral("занят: ") + holder->Named());
    }

    const PortState denied = JudgePort(closed.Slave(), Stranger);
    EXPECT_EQ(denied.condition, PortCondition::NoPermission);
    EXPECT_EQ(denied.group, DeviceGroup(closed.Slave()));
    EXPECT_EQ(PortStateText(denied),
              QStringLiteral("нет доступа: доступ дает группа ") + DeviceGroup(closed.Slave()));

    const PortState mine = JudgePort(own.SlavePath());
    EXPECT_EQ(mine.condition, PortCondition::Free);
    EXPECT_EQ(PortStateText(mine), QStringLiteral("открыт этой программой"));

    TempProgramDir dir;
    dir.write(QStringLiteral("not-a-device"), "x");
    for (const QString& gone : {dir.file(QStringLiteral("removed")),
                                dir.file(QStringLiteral("not-a-device")), QString()}) {
        const PortState state = JudgePort(gone);
        EXPECT_EQ(state.condition, PortCondition::Absent) << gone.toStdString();
        EXPECT_EQ(PortStateText(state), QStringLiteral("нет устройства"));
    }
}

TEST(PortsListWindowTest, EachPortSaysItsStateAndAGoneDeviceIsListedAsAbsent) {
    IsolatedSerialPort isolated;
    BarePty free;
    BarePty locked;
    BarePty closed;
    free.Chmod(0666);
    locked.Chmod(0666);
    closed.Chmod(0);
    const Holder locker(locked.Slave(), true);
    ASSERT_TRUE(locker.Held());
    isolated.ports.MapPort(2, free.Slave());
    isolated.ports.MapPort(3, locked.Slave());
    isolated.ports.MapPort(5, closed.Slave());
    isolated.ports.MapPort(7, isolated.ports.dir.file(QStringLiteral("unplugged")));

    // Every open of a node would show here: the list opens none.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const BarePty* pty : {&free, &locked, &closed}) {
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(pty->Slave()).constData(), IN_OPEN),
                  0);
    }

    TForm1 window;
    isolated.port.EnumeratePorts();
    window.ShowPorts(isolated.port.Directory(), Stranger);
    EXPECT_EQ(window.Memo1->toPlainText(),
              QStringLiteral("COM2  свободен\nCOM3  занят: ") + locker.Named() +
                  QStringLiteral("\nCOM5  нет доступа: доступ дает группа ") +
                  DeviceGroup(closed.Slave()) + QStringLiteral("\nCOM7  нет устройства"));
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the ports list opened a port";
    ::close(watch);
    EXPECT_TRUE(window.LabelAccess->text().contains(QStringLiteral("COM5 (") + closed.Slave()));
    // The search's table holds the ports present only; the map keeps the line of the gone one.
    isolated.port.RefreshPortTable();
    EXPECT_EQ(isolated.port.PortTable[3], QString());
    EXPECT_EQ(isolated.port.PortTable[2], QStringLiteral("COM5"));
    EXPECT_TRUE(isolated.ports.dir.read(QStringLiteral("Analyzer.ports")).contains("COM7="));
}

class PortSearchCauses : public ::testing::Test, protected LinkRig<> {};

// Three ports and three causes, and one text of the error for all of them: the trace names
// which port failed how, and the message after the error names who holds the busy one.
TEST_F(PortSearchCauses, TheTraceNamesEachPortsCauseAndTheHintWhoHoldsABusyOne) {
    ProtocolTrace trace;
    const QString tracePath = ports.dir.file(QStringLiteral("trace.txt"));
    ASSERT_TRUE(trace.Open(tracePath, QStringLiteral("test"), nullptr));
    link.SetTrace(&trace);

    device.SetNoReply(true);
    QString error;
    ASSERT_TRUE(server.Start(&error, ports.dir.file(QStringLiteral("silent"))))
        << error.toStdString();
    BarePty locked;
    const Holder locker(locked.Slave(), true);
    ASSERT_TRUE(locker.Held());
    ports.MapPort(1, ports.dir.file(QStringLiteral("silent")));
    ports.MapPort(2, locked.Slave());
    ports.MapPort(3, ports.dir.file(QStringLiteral("unplugged")));

    link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
    ASSERT_EQ(link.LinkError(), LinkCode::AnalyzerNotFound);
    link.ShowLinkError();
    server.Stop();

    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral(" Ошибка открытия порта или устройство не готово."));
    EXPECT_TRUE(
        op.messages[1].text.startsWith(QStringLiteral("Порт занят другой программой: COM2 (") +
                                       locked.Slave() + QStringLiteral(") — ") + locker.Named()))
        << op.messages[1].text.toStdString();

    QFile file(tracePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("probe  COM2 ") + locked.Slave() + QStringLiteral(": busy (")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("held by ") + locker.Named())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "search no analyzer found: COM1 silent (opened, no analyzer answered); COM2 busy; "
        "COM3 absent\n")))
        << text.toStdString();
}

} // namespace
} // namespace analyzer::test
