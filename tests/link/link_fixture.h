#pragma once

#include "link/port_directory.h"
#include "link/serial_port.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QDir>
#include <QString>

namespace analyzer::test {

// An empty system for the port layer: no sysfs ports, no by-id links, and a port map file in a
// temporary program folder, so a test sees only the ports it adds.
struct IsolatedPorts {
    TempProgramDir dir;

    IsolatedPorts() {
        for (const char* sub : {"sys", "dev", "by-id"}) {
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        }
    }
    PortRoots Roots() const {
        return {dir.file(QStringLiteral("sys")), dir.file(QStringLiteral("dev")),
                dir.file(QStringLiteral("by-id"))};
    }
    QString MapPath() const { return dir.file(QStringLiteral("Analyzer.ports")); }
    // A line of the port map file, as a user adds a virtual port.
    void MapPort(int number, const QString& path) const {
        QByteArray text = dir.exists(QStringLiteral("Analyzer.ports"))
                              ? dir.read(QStringLiteral("Analyzer.ports"))
                              : QByteArray();
        text += "COM" + QByteArray::number(number) + '=' + path.toUtf8() + '\n';
        dir.write(QStringLiteral("Analyzer.ports"), text);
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

} // namespace analyzer::test
