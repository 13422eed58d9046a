// The port map file as the program reads it: the ports it names, the lines it refuses, and the
// numbers it gives to a port it has not seen.

#include "fuzz_support.h"
#include "link/port_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace analyzer;
using namespace analyzer::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One serial port in a system of this process's own: the map's lines meet a port to number.
    static const PortRoots roots = [] {
        const QDir dir(ScratchDir());
        dir.mkpath(QStringLiteral("sys/ttyUSB0"));
        dir.mkpath(QStringLiteral("dev"));
        dir.mkpath(QStringLiteral("by-id"));
        QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("dev/ttyUSB0")));
        return PortRoots{dir.filePath(QStringLiteral("sys")), dir.filePath(QStringLiteral("dev")),
                         dir.filePath(QStringLiteral("by-id"))};
    }();
    const QString mapPath = ScratchDir() + "Analyzer.ports";
    WriteScratchFile(mapPath, {data, size});

    // The refusals are checked through RefusedLines; printed, they would flood the run's log.
    PortDirectory directory(mapPath, roots);
    directory.SetWarningSink({});
    const std::vector<PortEntry> ports = directory.Enumerate();
    FUZZ_CHECK(ports.size() <= 128);
    for (size_t i = 0; i < ports.size(); ++i) {
        FUZZ_CHECK(ports[i].number >= 1 && ports[i].number <= PortDirectory::MaxPortNumber);
        FUZZ_CHECK(i == 0 || ports[i - 1].number < ports[i].number);
        FUZZ_CHECK(directory.PathOf(ports[i].name) == ports[i].path);
    }
    // The port of the system is always there, under the number the map gives it or a new one.
    bool systemPort = false;
    for (const PortEntry& port : ports) {
        systemPort = systemPort || port.devicePath == roots.dev + QStringLiteral("/ttyUSB0");
    }
    FUZZ_CHECK(systemPort || ports.size() == 128);
    // The map now knows the port, so a second look finds the same ports. A map the look left
    // as it was would only be read the same way again.
    if (QFileInfo(mapPath).size() == static_cast<qint64>(size)) {
        directory.AddVirtualPort(QStringLiteral("/dev/null"));
        return 0;
    }
    PortDirectory again(mapPath, roots);
    again.SetWarningSink({});
    const std::vector<PortEntry> second = again.Enumerate();
    FUZZ_CHECK(second.size() == ports.size());
    FUZZ_CHECK(again.RefusedLines() == directory.RefusedLines());
    for (size_t i = 0; i < second.size(); ++i) {
        FUZZ_CHECK(second[i].number == ports[i].number && second[i].path == ports[i].path);
    }
    directory.AddVirtualPort(QStringLiteral("/dev/null"));
    return 0;
}
