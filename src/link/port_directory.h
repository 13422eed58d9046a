#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace analyzer {

// Where the system shows its serial ports. Tests point these at folders of their own so they
// see only the ports they create.
struct PortRoots {
    QString sysClassTty = QStringLiteral("/sys/class/tty"); // ttyUSB*, ttyACM*, ttyS*
    QString dev = QStringLiteral("/dev");                   // device nodes by tty name
    QString byId = QStringLiteral("/dev/serial/by-id");     // stable names of USB adapters
};

// One serial port present in the system under its stable COM name.
struct PortEntry {
    int number = 0;     // 1..255
    QString name;       // "COM" + number
    QString path;       // what is opened: the stable path where there is one
    QString devicePath; // the device node itself
    QString label;      // what a port of this run only is, e.g. "демо"; empty for the others
};

// Gives the serial ports of the machine stable names "COM<n>". USB adapters are known by their
// /dev/serial/by-id link, so a re-plugged adapter keeps its number; the numbers are kept in the
// port map file, one "COM<n>=<path>" line per port, where a user may also add virtual ports.
class PortDirectory {
public:
    static constexpr int MaxPortNumber = 255;

    explicit PortDirectory(QString mapPath = {}, PortRoots roots = {});

    void SetRoots(PortRoots roots) { roots_ = std::move(roots); }
    void SetMapPath(QString mapPath) { mapPath_ = std::move(mapPath); }
    const QString& MapPath() const { return mapPath_; }

    // The ports present now, by number. Ports seen for the first time get a number, which is
    // added to the map file (when it cannot be written, the numbers hold for this run).
    std::vector<PortEntry> Enumerate();

    // The ports the last enumeration found.
    const std::vector<PortEntry>& LastPorts() const { return last_; }

    // The path to open for a port name: from the last enumeration, else from the map file.
    QString PathOf(const QString& name) const;

    // Adds a port for this run only (the demo analyzer's pseudo-terminal); its name. The label
    // tells the person what is behind it wherever the port is named.
    QString AddVirtualPort(const QString& path, const QString& label = {});
    // How the port is named to the person: "COM3", or "COM1 (демо)" for a labelled port.
    QString Caption(const QString& name) const;

    // Port lines of the map file that the last enumeration refused, one message each: a path
    // with a control character in it names no device; or the whole file, when something other
    // than a regular file stands there. Each is also told once to the warning sink, however
    // often the ports are enumerated.
    const QStringList& RefusedLines() const { return refused_; }
    // Ports of the map file whose device the last enumeration did not find (an adapter
    // unplugged, a simulator stopped), by number; kept in the file for when they come back.
    const std::vector<PortEntry>& AbsentPorts() const { return absent_; }

    // Where a refusal is told: the standard error stream unless set; an empty function tells
    // nobody.
    using WarningSink = std::function<void(const QString&)>;
    void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }

private:
    struct MapLine {
        int number = 0; // 0: a line that is not a port (kept as it is)
        QString path;
        QString text;
        QString refusal; // not empty: a port line refused; its number stays taken
        // The line as the file holds it, without its line feed: a rewrite of the map keeps
        // every line it read byte for byte, whatever its encoding and line end.
        QByteArray bytes;
    };
    // The lines of the map file; refusal (when given) says why a file there was not read.
    std::vector<MapLine> ReadMap(QString* refusal = nullptr) const;
    void AppendToMap(std::vector<MapLine>& lines, const std::vector<MapLine>& added) const;

    struct Candidate {
        QString ttyName;
        QString devicePath;
        QString stablePath;
    };
    std::vector<Candidate> SystemPorts() const;
    QStringList ConsoleTtys() const;

    // The steps of an enumeration, over what it gathers as it goes.
    struct Survey;
    void TellRefusals(const QString& unreadable, const std::vector<MapLine>& lines);
    std::set<int> TakenNumbers(const std::vector<MapLine>& lines) const;
    void NumberSystemPorts(Survey& survey) const;
    void AddMapOnlyPorts(Survey& survey) const;
    void AddVirtualPorts(Survey& survey) const;
    static void KeepOnePortPerNumber(std::vector<PortEntry>& found);
    void KeepAbsentPorts(const std::vector<PortEntry>& absent);

    QString mapPath_;
    PortRoots roots_;
    std::vector<PortEntry> last_;
    std::vector<PortEntry> virtual_;
    std::vector<PortEntry> absent_;
    QStringList refused_;
    QStringList reported_; // refusals already told
    WarningSink warn_ = WarnOnStandardError;

    static void WarnOnStandardError(const QString& text);
};

// "COM12" -> 12; 0 for a name not of that form.
int PortNumberOfName(const QString& name);
QString PortNameOfNumber(int number);

} // namespace analyzer
