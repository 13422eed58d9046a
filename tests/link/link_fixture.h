#pragma once

#include "app/program_paths.h"
#include "link/port_directory.h"
#include "link/serial_port.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace analyzer::test {

// Where the port layer of a test looks for the system's ports: folders of the program folder.
inline PortRoots PortRootsIn(const TempProgramDir& dir) {
    return {dir.file(QStringLiteral("sys")), dir.file(QStringLiteral("dev")),
            dir.file(QStringLiteral("by-id"))};
}

// Those folders made, empty: no sysfs ports, no by-id links. A fixture that keeps a program
// folder of its own isolates its ports this way; the others use IsolatedPorts.
inline PortRoots IsolatedPortRoots(const TempProgramDir& dir) {
    for (const char* sub : {"sys", "dev", "by-id"}) {
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    }
    return PortRootsIn(dir);
}

// A line of the folder's port map file, as a user adds a virtual port.
inline void MapPortIn(const TempProgramDir& dir, int number, const QString& path) {
    QByteArray text = dir.exists(QStringLiteral("Analyzer.ports"))
                          ? dir.read(QStringLiteral("Analyzer.ports"))
                          : QByteArray();
    text += "COM" + QByteArray::number(number) + '=' + path.toUtf8() + '\n';
    dir.write(QStringLiteral("Analyzer.ports"), text);
}

// Starts a simulated analyzer on a pseudo-terminal reached at `name` in the folder and maps it
// as COM<number>; the path of its link.
inline QString ServeAsPort(sim::PtyServer& server, const TempProgramDir& dir, int number,
                           const QString& name) {
    const QString path = dir.file(name);
    QString error;
    EXPECT_TRUE(server.Start(&error, path)) << error.toStdString();
    MapPortIn(dir, number, path);
    return path;
}

// An empty system for the port layer: no sysfs ports, no by-id links, and a port map file in a
// temporary program folder, so a test sees only the ports it adds.
struct IsolatedPorts {
    TempProgramDir dir;

    IsolatedPorts() { IsolatedPortRoots(dir); }
    PortRoots Roots() const { return PortRootsIn(dir); }
    QString MapPath() const { return dir.file(QStringLiteral("Analyzer.ports")); }
    // The program's files in the folder.
    ProgramPaths Paths() const {
        return ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), QString());
    }
    void MapPort(int number, const QString& path) const { MapPortIn(dir, number, path); }
    QString Serve(sim::PtyServer& server, int number, const QString& name) const {
        return ServeAsPort(server, dir, number, name);
    }
};

// A serial port that sees only the ports of its own isolated system.
struct IsolatedSerialPort {
    IsolatedPorts ports;
    TestClock clock;
    SerialPort port{clock};

    IsolatedSerialPort() {
        port.Directory().SetRoots(ports.Roots());
        port.Directory().SetMapPath(ports.MapPath());
        port.BaudRate = 57600;
    }
};

// A program session whose serial ports are only those the test serves, a simulated analyzer
// among them once Serve() has put it on the line. The person and the clock are the test's
// choice: a scripted person and the test clock unless a test needs one that acts or real time.
template <class Person = ScriptedOperator, class Timer = TestClock>
struct LinkRig {
    IsolatedPorts ports;
    Person op;
    Timer clock;
    Session session{op, clock, ports.Paths()};
    AnalyzerLink& link = session.link;
    sim::AnalyzerDevice device;
    sim::PtyServer server{device}; // stops before the device goes

    LinkRig() { link.SetPortRoots(ports.Roots()); }
    // The analyzer on the line as COM<number>; the path of its link.
    QString Serve(int number = 1, const QString& name = QStringLiteral("analyzer")) {
        return ports.Serve(server, number, name);
    }
    // Another device on the line as COM<number>, served until the rig goes.
    sim::PtyServer& Serve(sim::AnalyzerDevice& other, int number) {
        more.push_back(std::make_unique<sim::PtyServer>(other));
        ports.Serve(*more.back(), number, QStringLiteral("analyzer%1").arg(number));
        return *more.back();
    }

    std::vector<std::unique_ptr<sim::PtyServer>> more;
};

} // namespace analyzer::test
