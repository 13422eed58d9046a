#include "link/port_access.h"
#include "link/port_directory.h"
#include "link/serial_port.h"

#include "link_fixture.h"
#include "support/scripted_operator.h"
#include "support/test_clock.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer::test {
namespace {

// A pseudo-terminal standing in for one device node.
struct Pty {
    // If openpty fails, both stay -1 and path stays empty; closing -1 in the destructor merely
    // returns an error.
    int master = -1;
    int slave = -1;
    QString path;
    Pty() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
        }
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
};

// A machine's /sys/class/tty, /dev and /dev/serial/by-id in miniature.
class FakeSystem {
public:
    // Only a reference is kept, so the IsolatedPorts object must outlive this one.
    explicit FakeSystem(const IsolatedPorts& ports) : ports_(ports) {}

    // A tty in sysfs with its node in dev leading to a fresh pseudo-terminal.
    const Pty& AddTty(const QString& name, const QByteArray& uartType = {}) {
        // Only the sysfs folder is created here. The dev folder must exist already, or the link
        // cannot be made.
        const QString sys = ports_.Roots().sysClassTty + QLatin1Char('/') + name;
        QDir().mkpath(sys);
        // Without a type the file is left out altogether, which is a different case from a type of
        // 0.
        if (!uartType.isEmpty()) {
            WriteFile(sys + QStringLiteral("/type"), uartType + '\n');
        }
        // Held by pointer because a Pty closes its descriptors when it is destroyed: a copy made
        // while the vector grows would close terminals still in use. It also keeps the returned
        // reference valid after later calls.
        ptys_.push_back(std::make_unique<Pty>());
        Link(ptys_.back()->path, ports_.Roots().dev + QLatin1Char('/') + name);
        return *ptys_.back();
    }
    void RemoveTty(const QString& name) {
        // Takes away the sysfs folder and the dev link. The pseudo-terminal itself stays open in
        // ptys_, and a by-id link to this name is left dangling, as AddById can replace it later.
        QDir(ports_.Roots().sysClassTty + QLatin1Char('/') + name).removeRecursively();
        QFile::remove(ports_.Roots().dev + QLatin1Char('/') + name);
    }
    void AddById(const QString& id, const QString& ttyName) {
        // QFile::link does not overwrite an existing name, so the old link goes first. This is how
        // one adapter id moves from ttyUSB0 to ttyUSB1.
        QFile::remove(ports_.Roots().byId + QLatin1Char('/') + id);
        Link(ports_.Roots().dev + QLatin1Char('/') + ttyName,
             ports_.Roots().byId + QLatin1Char('/') + id);
    }
    void SetConsole(const QByteArray& active) {
        QDir().mkpath(ports_.Roots().sysClassTty + QStringLiteral("/console"));
        WriteFile(ports_.Roots().sysClassTty + QStringLiteral("/console/active"), active);
    }

private:
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on. The macro also requires the function to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void Link(const QString& target, const QString& link) {
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
    }
    const IsolatedPorts& ports_;
    std::vector<std::unique_ptr<Pty>> ptys_;
};

// "COM1=ttyS0 COM3=ttyUSB0": each port's name and the node it leads to.
std::string Names(const std::vector<PortEntry>& entries) {
    QStringList names;
    for (const PortEntry& e : entries) {
        // Uses devicePath, since path may be a by-id link whose file name would be the adapter's
        // id and not the tty.
        names << e.name + QLatin1Char('=') + QFileInfo(e.devicePath).fileName();
    }
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST(PortDirectoryTest, FindsRealPortsOnlyAndKeepsTheirNumbersAcrossRestartsAndReplugging) {
    IsolatedPorts ports;
    FakeSystem system(ports);
    system.AddTty(QStringLiteral("ttyS0"), "4"); // a 16550A
    system.AddTty(QStringLiteral("ttyS1"), "0"); // a node without a UART
    system.AddTty(QStringLiteral("ttyS2"), "4"); // the console
    system.AddTty(QStringLiteral("ttyS3"));      // no type at all
    system.AddTty(QStringLiteral("tty0"));       // a virtual console
    system.AddTty(QStringLiteral("ttyACM0"));    // a modem-class USB device
    const Pty& adapter = system.AddTty(QStringLiteral("ttyUSB0"));
    system.AddById(QStringLiteral("usb-FTDI_FT232R_A1B2C3-if00-port0"), QStringLiteral("ttyUSB0"));
    system.SetConsole("tty0 ttyS2\n");

    PortDirectory directory(ports.MapPath(), ports.Roots());
    // Of the seven ttys four drop out: ttyS1 with type 0, ttyS2 as the console, ttyS3 without a
    // type, and tty0. The others are numbered with the built-in port first, then ACM, then USB,
    // which is not alphabetical order.
    const auto first = directory.Enumerate();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Names(first), "COM1=ttyS0 COM2=ttyACM0 COM3=ttyUSB0");
    EXPECT_EQ(first[2].path,
              ports.Roots().byId + QStringLiteral("/usb-FTDI_FT232R_A1B2C3-if00-port0"));
    // canonicalFilePath follows the whole chain, from the by-id link over the dev link to the
    // pseudo-terminal.
    EXPECT_EQ(QFileInfo(first[2].path).canonicalFilePath(), adapter.path);
    const QByteArray map = ports.dir.read(QStringLiteral("Analyzer.ports"));
    // The map stores the by-id path and not ttyUSB0. That is what lets the number follow the
    // adapter when its tty name changes.
    EXPECT_TRUE(map.contains("COM3=" + first[2].path.toUtf8() + '\n')) << map.toStdString();

    // The adapter comes back as ttyUSB1 after the ACM device took its place: same number.
    system.RemoveTty(QStringLiteral("ttyUSB0"));
    system.RemoveTty(QStringLiteral("ttyACM0"));
    system.AddTty(QStringLiteral("ttyUSB1"));
    system.AddById(QStringLiteral("usb-FTDI_FT232R_A1B2C3-if00-port0"), QStringLiteral("ttyUSB1"));
    system.AddTty(QStringLiteral("ttyUSB0")); // another adapter without a by-id link
    // A second object on the same map file stands for a restart: nothing but the file carries the
    // numbers over.
    PortDirectory restarted(ports.MapPath(), ports.Roots());
    // COM3 follows the by-id link to ttyUSB1. COM2 is not given away although ttyACM0 is gone, so
    // the newcomer on ttyUSB0 gets COM4.
    EXPECT_EQ(Names(restarted.Enumerate()), "COM1=ttyS0 COM3=ttyUSB1 COM4=ttyUSB0");
    EXPECT_EQ(restarted.PathOf(QStringLiteral("COM3")),
              ports.Roots().byId + QStringLiteral("/usb-FTDI_FT232R_A1B2C3-if00-port0"));
}

TEST(PortDirectoryTest, UserLinesAddVirtualPortsAndSurviveRewriting) {
    IsolatedPorts ports;
    FakeSystem system(ports);
    Pty virtualPort;
    ports.dir.write(QStringLiteral("Analyzer.ports"),
                    "# my ports\nCOM20=" + virtualPort.path.toUtf8() +
                        "\nCOM21=/nonexistent/tty\nCOM0=/dev/null\ngarbage line\n"
                        "COM22=/dev/null\n");
    system.AddTty(QStringLiteral("ttyUSB0"));

    PortDirectory directory(ports.MapPath(), ports.Roots());
    const auto found = directory.Enumerate();
    // /dev/null is a character device, so a user may list it; it simply never answers.
    EXPECT_EQ(Names(found),
              "COM1=ttyUSB0 COM20=" + QFileInfo(virtualPort.path).fileName().toStdString() +
                  " COM22=null");
    const QByteArray map = ports.dir.read(QStringLiteral("Analyzer.ports"));
    EXPECT_TRUE(map.startsWith("# my ports\nCOM20=")) << map.toStdString();
    EXPECT_TRUE(map.contains("\nCOM21=/nonexistent/tty\nCOM0=/dev/null\ngarbage line\n"));
    EXPECT_TRUE(map.endsWith("COM1=" + ports.Roots().dev.toUtf8() + "/ttyUSB0\n"));

    // A port added for this run only takes a free number and is not written down.
    Pty demo;
    EXPECT_EQ(directory.AddVirtualPort(demo.path), QStringLiteral("COM2"));
    EXPECT_EQ(directory.Enumerate().size(), 4u);
    EXPECT_EQ(directory.PathOf(QStringLiteral("COM2")), demo.path);
    // Whole lines: one pseudo-terminal's path may begin another's (/dev/pts/1, /dev/pts/12).
    const QList<QByteArray> lines = ports.dir.read(QStringLiteral("Analyzer.ports")).split('\n');
    EXPECT_TRUE(lines.contains("COM20=" + virtualPort.path.toUtf8()));
    for (const QByteArray& line : lines) {
        EXPECT_FALSE(line.endsWith('=' + demo.path.toUtf8())) << line.toStdString();
    }
}

TEST(PortDirectoryTest, TheTableHoldsAtMost128PortsAndIsEmptyWithoutPorts) {
    IsolatedSerialPort isolated;
    IsolatedPorts& ports = isolated.ports;
    SerialPort& port = isolated.port;
    EXPECT_EQ(port.EnumeratePorts(), QString());
    port.RefreshPortTable();
    EXPECT_TRUE(port.PortTable[0].isEmpty());

    std::vector<std::unique_ptr<Pty>> ptys;
    // Two ports more than the table holds. The lowest numbers win, so COM129 and COM130 are the
    // ones left out.
    for (int n = 1; n <= 130; ++n) {
        ptys.push_back(std::make_unique<Pty>());
        ports.MapPort(n, ptys.back()->path);
    }
    const QStringList names = port.EnumeratePorts().split(QLatin1Char('\n'));
    // Exactly 128 also shows that no newline follows the last name, as that would add an empty
    // piece to the split.
    ASSERT_EQ(names.size(), 128);
    EXPECT_EQ(names.front(), QStringLiteral("COM1"));
    EXPECT_EQ(names.back(), QStringLiteral("COM128"));
    EXPECT_TRUE(port.PortTable[0].isEmpty()); // enumeration alone leaves PortTable as it was
    port.RefreshPortTable();
    // Index 127 is the last of 128 entries counted from 0.
    EXPECT_EQ(port.PortTable[127], QStringLiteral("COM128"));
}

TEST(PortDirectoryTest, PortNumbersOfNames) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"COM1", 1}, {"COM12", 12}, {"COM255", 255}, {"COM256", 0},
                 {"COM0", 0}, {"COM", 0},    {"COMx", 0},     {"COM-3", 0}};
    // Valid numbers run from 1 to 255, and 0 means the name is no port: COM256 is just past the
    // end, and COM-3 is refused for its sign.
    for (const auto& c : cases) {
        EXPECT_EQ(PortNumberOfName(QString::fromLatin1(c.name)), c.number) << c.name;
    }
}

TEST(PortAccessTest, TheHintNamesTheGroupAndANewLogin) {
    const QString hint = AccessHintText(
        {QStringLiteral("COM3 (/dev/ttyUSB0)"), QStringLiteral("COM4 (/dev/ttyUSB1)")},
        QStringLiteral("dialout"));
    EXPECT_TRUE(hint.contains(QStringLiteral("COM3 (/dev/ttyUSB0), COM4 (/dev/ttyUSB1)")));
    EXPECT_TRUE(hint.contains(QStringLiteral("группа dialout")));
    EXPECT_TRUE(hint.contains(QStringLiteral("войдите в систему заново")));
    EXPECT_LE(hint.count(QLatin1Char('$')), 9); // fits the message dialog's ten lines
    // With no denied port there is nothing to explain, so the text is empty and not a hint with a
    // gap in it.
    EXPECT_TRUE(AccessHintText({}, QStringLiteral("dialout")).isEmpty());

    IsolatedPorts ports;
    ports.dir.write(QStringLiteral("node"), "x");
    EXPECT_FALSE(DeviceGroup(ports.dir.file(QStringLiteral("node"))).isEmpty());
    EXPECT_TRUE(DeviceGroup(ports.dir.file(QStringLiteral("missing"))).isEmpty());
}

TEST(PortAccessTest, OwnerGroupAndModeDecideWithoutOpening) {
    IsolatedPorts ports;
    const uid_t owner = 1000;
    const gid_t dialout = 20;
    // The fields are the user id, the primary group and the further groups. The member reaches
    // group 20 through the list, primaryGroup through the second field, and the stranger not at
    // all.
    const UserIdentity member{1001, 1001, {27, dialout}};
    const UserIdentity ownerUser{owner, 1000, {}};
    const UserIdentity stranger{1002, 1002, {27}};
    const UserIdentity primaryGroup{1003, dialout, {}};
    const UserIdentity root{0, 0, {}};
    // One set of bits decides, and it must grant both reading and writing. With 0640 the member's
    // group digit is 4, read only, so access is denied. With 0606 that digit is 0, and the 6 for
    // others does not help a member.
    const struct {
        const char* name;
        mode_t mode;
        const UserIdentity& user;
        bool allowed;
    } cases[] = {
        {"a group member, crw-rw----", 0660, member, true},
        {"the group as primary group", 0660, primaryGroup, true},
        {"a stranger, crw-rw----", 0660, stranger, false},
        {"a stranger, crw-rw-rw-", 0666, stranger, true},
        {"read only for the group", 0640, member, false},
        {"the owner, crw-------", 0600, ownerUser, true},
        // The owner's bits decide for the owner, even where the others may.
        {"the owner without rights", 0066, ownerUser, false},
        {"a member, rights for others only", 0606, member, false},
        {"root, no bits at all", 0000, root, true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // A plain file of the chosen owner, group and mode stands in for the device node.
        ports.dir.write(name, "device");
        const QByteArray path = QFile::encodeName(ports.dir.file(name));
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        // Giving a file to another owner needs root, so the check through a real file runs only
        // then. ModeAllowsReadWrite takes the owner, group and mode as plain numbers and is
        // checked in either case.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(path.constData(), owner, dialout), 0);
            EXPECT_EQ(DeviceAccessDenied(ports.dir.file(name), c.user), !c.allowed) << c.name;
        }
        EXPECT_EQ(ModeAllowsReadWrite(owner, dialout, c.mode, c.user), c.allowed) << c.name;
    }
    // A node that is gone is absent, not denied.
    EXPECT_FALSE(DeviceAccessDenied(ports.dir.file(QStringLiteral("missing")), stranger));
    EXPECT_FALSE(DeviceAccessDenied(QString(), stranger));
}

TEST(PortDirectoryTest, MapLinesWithControlCharactersAreRefusedOnceAndKept) {
    IsolatedPorts ports;
    Pty good;
    Pty windows;
    Pty behindNul;
    // The length is given because a literal alone would end at its first NUL. The part before the
    // NUL is the path of a real pseudo-terminal, so a reader that cut there would list COM1.
    const QByteArray nulLine = "COM1=" + behindNul.path.toUtf8() + QByteArray("\0junk", 5);
    const QByteArray controlLine = "COM2=/dev/tty\x01S0";
    // A return inside the path refuses the line, while the one that ends COM4's line belongs to
    // the line ending and the port is accepted.
    const QByteArray returnLine = "COM5=" + good.path.toUtf8() + "\r" + good.path.toUtf8();
    QByteArray text = "COM3=" + good.path.toUtf8() + "\n";
    text += "COM4=" + windows.path.toUtf8() + "\r\n"; // a file written on Windows
    // Cut at the NUL, this path would lead to a real device.
    text += nulLine + "\n" + controlLine + "\n" + returnLine + "\n";
    ports.dir.write(QStringLiteral("Analyzer.ports"), text);

    // Static because a lambda passed as a plain function pointer cannot capture a local variable.
    // It is set to 0 again since a static keeps its count if the test is repeated in one process.
    static int qtMessages = 0;
    qtMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++qtMessages; });
    PortDirectory directory(ports.MapPath(), ports.Roots());
    // The capture spans all three passes, so a refusal printed on each pass would appear three
    // times in the text compared below.
    testing::internal::CaptureStderr();
    std::vector<PortEntry> found;
    for (int tick = 0; tick < 3; ++tick) { // the watchdog looks every second
        found = directory.Enumerate();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // The handler is global to the process, so the previous one is put back before the checks;
    // otherwise later tests would lose their Qt messages.
    qInstallMessageHandler(previous);

    EXPECT_EQ(qtMessages, 0);
    EXPECT_EQ(Names(found), "COM3=" + QFileInfo(good.path).fileName().toStdString() +
                                " COM4=" + QFileInfo(windows.path).fileName().toStdString());
    const QStringList expected = {
        QStringLiteral("Строка 3 файла Analyzer.ports не принята: путь порта COM1 содержит "
                       "управляющий символ."),
        QStringLiteral("Строка 4 файла Analyzer.ports не принята: путь порта COM2 содержит "
                       "управляющий символ."),
        QStringLiteral("Строка 5 файла Analyzer.ports не принята: путь порта COM5 содержит "
                       "управляющий символ.")};
    EXPECT_EQ(directory.RefusedLines(), expected);
    EXPECT_EQ(QString::fromStdString(printed), expected.join(QLatin1Char('\n')) + '\n');
    EXPECT_TRUE(directory.PathOf(QStringLiteral("COM1")).isEmpty());

    // A new port keeps off the refused lines' numbers, and the file keeps those lines as they
    // were, for the user to mend.
    FakeSystem system(ports);
    system.AddTty(QStringLiteral("ttyUSB0"));
    testing::internal::CaptureStderr();
    found = directory.Enumerate();
    // The lines were already reported, and finding a new port does not make the directory print
    // them again.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // COM3 and COM4 are in use, and COM1, COM2 and COM5 belong to refused lines, so 6 is the first
    // free number.
    EXPECT_EQ(found.back().name, QStringLiteral("COM6"));
    const QByteArray map = ports.dir.read(QStringLiteral("Analyzer.ports"));
    for (const QByteArray& line : {nulLine, controlLine, returnLine}) {
        EXPECT_TRUE(map.contains(line + '\n')) << line.toStdString();
    }
    EXPECT_TRUE(map.endsWith("COM6=" + ports.Roots().dev.toUtf8() + "/ttyUSB0\n"));
}

// A port seen for the first time is added to the map, and every line the map held stays as
// it was: a path in another encoding than UTF-8, a line ended twice by a carriage return.
TEST(PortDirectoryTest, AddingAPortKeepsEveryOtherLineByteForByte) {
    IsolatedPorts ports;
    const QByteArray latin1Line = "COM5=/dev/tty\xC4nderung"; // not UTF-8
    const QByteArray twoReturns = "COM6=\r\r";
    const QByteArray text = "# mine\r\n" + latin1Line + "\n" + twoReturns + "\nCOM7=/x\x01y\n";
    ports.dir.write(QStringLiteral("Analyzer.ports"), text);
    PortDirectory directory(ports.MapPath(), ports.Roots());
    directory.SetWarningSink({});
    FakeSystem system(ports);
    system.AddTty(QStringLiteral("ttyUSB0"));
    directory.Enumerate();

    const QByteArray map = ports.dir.read(QStringLiteral("Analyzer.ports"));
    EXPECT_TRUE(map.startsWith(text)) << map.toStdString();
    EXPECT_TRUE(map.endsWith("COM1=" + ports.Roots().dev.toUtf8() + "/ttyUSB0\n"));
    // Read again, the map refuses the same lines as before it was written.
    PortDirectory again(ports.MapPath(), ports.Roots());
    again.SetWarningSink({});
    again.Enumerate();
    EXPECT_EQ(again.RefusedLines(), directory.RefusedLines());
    EXPECT_EQ(again.RefusedLines().size(), 2);
}

TEST(PortDirectoryTest, RefusalsGoToTheWarningSinkAloneOnceEach) {
    IsolatedPorts ports;
    ports.dir.write(QStringLiteral("Analyzer.ports"), "COM1=/dev/tty\x01S0\nCOM2=/a\x02"
                                                      "b\n");
    PortDirectory directory(ports.MapPath(), ports.Roots());
    QStringList told;
    directory.SetWarningSink([&told](const QString& text) { told << text; });
    testing::internal::CaptureStderr();
    directory.Enumerate();
    directory.Enumerate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(told, directory.RefusedLines());
    EXPECT_EQ(told.size(), 2);

    // No sink: the refusals are still listed, and told to nobody.
    PortDirectory silent(ports.MapPath(), ports.Roots());
    silent.SetWarningSink({});
    testing::internal::CaptureStderr();
    silent.Enumerate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(silent.RefusedLines(), told);
}

} // namespace
} // namespace analyzer::test
