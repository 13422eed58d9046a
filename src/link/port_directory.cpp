#include "link/port_directory.h"

#include "util/atomic_file.h"
#include "util/regular_file.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sys/stat.h>

namespace analyzer {

namespace {

constexpr int MaxListedPorts = 128;

// stat follows symbolic links, so a stable link to a device passes as well as the node itself.
bool IsCharacterDevice(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISCHR(st.st_mode);
}

// Gives an empty string for a path that does not exist, so two missing paths would compare equal.
QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

QByteArray ReadSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(4096);
}

// A path with a NUL or another control character in it is no device name a user meant; the file
// layer would cut it at the NUL or warn about it on every look.
bool HasControlCharacter(const QString& path) {
    return std::any_of(path.cbegin(), path.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QStringList NaturallySorted(QStringList names) {
    QCollator collator;
    // Numeric mode puts ttyUSB2 before ttyUSB10.
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

} // namespace

// The first three characters are skipped unchecked: "COM12" gives 12, but so does "XYZ12". PathOf
// tests the prefix itself. 0 stands for no valid number.
int PortNumberOfName(const QString& name) {
    if (name.size() < 4) {
        return 0;
    }
    bool ok = false;
    const int number = name.mid(3).toInt(&ok, 10);
    return ok && number >= 1 && number <= PortDirectory::MaxPortNumber ? number : 0;
}

QString PortNameOfNumber(int number) {
    return QStringLiteral("COM") + QString::number(number);
}

void PortDirectory::WarnOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

PortDirectory::PortDirectory(QString mapPath, PortRoots roots)
    : mapPath_(std::move(mapPath)), roots_(std::move(roots)) {}

std::vector<PortDirectory::MapLine> PortDirectory::ReadMap(QString* refusal) const {
    std::vector<MapLine> lines;
    if (mapPath_.isEmpty()) {
        return lines;
    }
    static const QRegularExpression portLine(
        QStringLiteral("^\\s*COM(\\d{1,3})\\s*=\\s*(.+?)\\s*$"));
    // A pipe in its place would hang every look at the ports: refused unopened.
    const FileRead file = ReadRegularFile(mapPath_);
    if (file.status != FileReadStatus::Read && file.status != FileReadStatus::Missing) {
        if (refusal != nullptr) {
            *refusal = QStringLiteral("Файл %1 не прочитан: %2. Новые порты получат номера до "
                                      "выхода из программы.")
                           .arg(QFileInfo(mapPath_).fileName(), file.reason);
        }
        return lines;
    }
    const QByteArray& text = file.bytes;
    for (const QByteArray& raw : text.split('\n')) {
        MapLine line;
        line.bytes = raw;
        line.text = QString::fromUtf8(raw);
        if (line.text.endsWith(QLatin1Char('\r'))) {
            line.text.chop(1); // written on Windows
        }
        const auto match = portLine.match(line.text);
        if (match.hasMatch()) {
            const int number = match.captured(1).toInt();
            if (number >= 1 && number <= MaxPortNumber) {
                line.number = number;
                line.path = match.captured(2);
                if (HasControlCharacter(line.path)) {
                    line.refusal =
                        QStringLiteral("Строка %1 файла %2 не принята: путь порта %3 содержит "
                                       "управляющий символ.")
                            .arg(lines.size() + 1)
                            .arg(QFileInfo(mapPath_).fileName(), PortNameOfNumber(number));
                    line.path.clear();
                }
            }
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().text.isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

void PortDirectory::AppendToMap(std::vector<MapLine>& lines,
                                const std::vector<MapLine>& added) const {
    if (mapPath_.isEmpty() || added.empty()) {
        return;
    }
    QByteArray text;
    for (const MapLine& line : lines) {
        text += line.bytes + '\n';
    }
    for (MapLine line : added) {
        line.bytes = line.text.toUtf8();
        text += line.bytes + '\n';
        lines.push_back(line);
    }
    // A folder the program may not write in keeps the numbers for this run only.
    WriteFileAtomically(mapPath_, text, nullptr);
}

QStringList PortDirectory::ConsoleTtys() const {
    const QByteArray active = ReadSmallFile(roots_.sysClassTty + QStringLiteral("/console/active"));
    return QString::fromLatin1(active).split(QRegularExpression(QStringLiteral("\\s+")),
                                             Qt::SkipEmptyParts);
}

std::vector<PortDirectory::Candidate> PortDirectory::SystemPorts() const {
    static const QRegularExpression ttyName(QStringLiteral("^tty(USB|ACM|S)\\d+$"));
    const QStringList consoles = ConsoleTtys();

    // Stable names of USB adapters, by the device they lead to.
    std::vector<std::pair<QString, QString>> stableByDevice;
    const QDir byId(roots_.byId);
    for (const QString& link : NaturallySorted(byId.entryList(QDir::System | QDir::Files))) {
        const QString path = byId.filePath(link);
        stableByDevice.emplace_back(Canonical(path), path);
    }

    std::vector<Candidate> ports;
    const QDir sys(roots_.sysClassTty);
    QStringList names =
        NaturallySorted(sys.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot));
    // Built-in ports first, so that they get their natural numbers before any adapter does.
    std::stable_partition(names.begin(), names.end(),
                          [](const QString& n) { return n.startsWith(QLatin1String("ttyS")); });
    for (const QString& name : names) {
        if (!ttyName.match(name).hasMatch()) {
            continue;
        }
        if (name.startsWith(QLatin1String("ttyS"))) {
            // Built-in ports exist as nodes whether or not there is a UART behind them; only a
            // known UART type (not 0) is a real port, and the console is never ours to use.
            bool ok = false;
            // A missing or unreadable type file reads as empty text, fails the conversion and
            // drops the port.
            const int type =
                QString::fromLatin1(ReadSmallFile(sys.filePath(name) + QStringLiteral("/type")))
                    .trimmed()
                    .toInt(&ok);
            if (!ok || type == 0 || consoles.contains(name)) {
                continue;
            }
        }
        Candidate port;
        port.ttyName = name;
        port.devicePath = roots_.dev + QLatin1Char('/') + name;
        if (!IsCharacterDevice(port.devicePath)) {
            continue;
        }
        // The node's own path serves unless a by-id link leads to the same device. Of several such
        // links the first in natural order wins, which keeps the choice the same on each run.
        port.stablePath = port.devicePath;
        const QString device = Canonical(port.devicePath);
        for (const auto& [target, path] : stableByDevice) {
            if (target == device) {
                port.stablePath = path;
                break;
            }
        }
        ports.push_back(port);
    }
    return ports;
}

// What an enumeration gathers: the map's lines (and which a port took), the numbers taken, the
// devices seen, the ports found and absent, and the lines to add for new ports.
struct PortDirectory::Survey {
    std::vector<MapLine> lines;
    std::vector<bool> lineUsed;
    std::set<int> usedNumbers;
    std::set<QString> seenDevices;
    std::vector<PortEntry> found;
    std::vector<PortEntry> absent;
    std::vector<MapLine> added;
};

std::vector<PortEntry> PortDirectory::Enumerate() {
    QString unreadable;
    Survey survey;
    survey.lines = ReadMap(&unreadable);
    TellRefusals(unreadable, survey.lines);
    survey.lineUsed.assign(survey.lines.size(), false);
    survey.usedNumbers = TakenNumbers(survey.lines);
    NumberSystemPorts(survey);
    AddMapOnlyPorts(survey);
    AddVirtualPorts(survey);
    KeepOnePortPerNumber(survey.found);
    if (unreadable.isEmpty()) {
        // A map that could not be read is not written over: its lines would be lost.
        AppendToMap(survey.lines, survey.added);
    }
    last_ = survey.found;
    KeepAbsentPorts(survey.absent);
    return survey.found;
}

void PortDirectory::TellRefusals(const QString& unreadable, const std::vector<MapLine>& lines) {
    refused_.clear();
    if (!unreadable.isEmpty()) {
        refused_ << unreadable;
    }
    for (const MapLine& line : lines) {
        if (!line.refusal.isEmpty()) {
            refused_ << line.refusal;
        }
    }
    for (const QString& refusal : refused_) {
        if (!reported_.contains(refusal)) {
            reported_ << refusal;
            if (warn_) {
                warn_(refusal);
            }
        }
    }
}

// Every number a line of the map names (a refused line's too) and every virtual port's.
std::set<int> PortDirectory::TakenNumbers(const std::vector<MapLine>& lines) const {
    std::set<int> used;
    for (const MapLine& line : lines) {
        if (line.number != 0) {
            used.insert(line.number);
        }
    }
    for (const PortEntry& entry : virtual_) {
        used.insert(entry.number);
    }
    return used;
}

// The ports the system lists, each under the number of its map line, or under a new number that
// the map gets a line for.
void PortDirectory::NumberSystemPorts(Survey& survey) const {
    const auto freeNumber = [&](int preferred) {
        if (preferred >= 1 && preferred <= MaxPortNumber &&
            !survey.usedNumbers.contains(preferred)) {
            return preferred;
        }
        for (int n = 1; n <= MaxPortNumber; ++n) {
            if (!survey.usedNumbers.contains(n)) {
                return n;
            }
        }
        return 0;
    };
    const std::vector<MapLine>& lines = survey.lines;
    for (const Candidate& port : SystemPorts()) {
        const QString device = Canonical(port.devicePath);
        // The stable path decides; a line naming the node itself, or leading to it, will do.
        const auto sameLine = [&](const MapLine& line, int pass) {
            switch (pass) {
            case 0:
                return line.path == port.stablePath;
            case 1:
                return line.path == port.devicePath;
            default:
                return Canonical(line.path) == device;
            }
        };
        int match = -1;
        for (int pass = 0; pass < 3 && match < 0; ++pass) {
            for (size_t i = 0; i < lines.size() && match < 0; ++i) {
                if (lines[i].number != 0 && lines[i].refusal.isEmpty() && !survey.lineUsed[i] &&
                    sameLine(lines[i], pass)) {
                    match = static_cast<int>(i);
                }
            }
        }
        int number = 0;
        if (match >= 0) {
            survey.lineUsed[static_cast<size_t>(match)] = true;
            number = lines[static_cast<size_t>(match)].number;
        } else {
            int preferred = 0;
            if (port.ttyName.startsWith(QLatin1String("ttyS"))) {
                preferred = port.ttyName.mid(4).toInt() + 1; // ttyS0 is COM1 as on a PC
            }
            number = freeNumber(preferred);
            if (number == 0) {
                continue;
            }
            survey.usedNumbers.insert(number);
            survey.added.push_back({number, port.stablePath,
                                    PortNameOfNumber(number) + QLatin1Char('=') + port.stablePath,
                                    QString(), QByteArray()});
        }
        survey.found.push_back(
            {number, PortNameOfNumber(number), port.stablePath, port.devicePath, QString()});
        survey.seenDevices.insert(device);
    }
}

// Lines a user added for ports the system does not list, such as pseudo-terminals. A line whose
// device is gone names an absent port: the ports list shows it as such.
void PortDirectory::AddMapOnlyPorts(Survey& survey) const {
    const std::vector<MapLine>& lines = survey.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].number == 0 || !lines[i].refusal.isEmpty() || survey.lineUsed[i]) {
            continue;
        }
        const PortEntry entry{lines[i].number, PortNameOfNumber(lines[i].number), lines[i].path,
                              QString(), QString()};
        if (!IsCharacterDevice(lines[i].path)) {
            survey.absent.push_back(entry);
            continue;
        }
        const QString device = Canonical(lines[i].path);
        if (survey.seenDevices.insert(device).second) {
            survey.found.push_back(entry);
            survey.found.back().devicePath = device;
        }
    }
}

void PortDirectory::AddVirtualPorts(Survey& survey) const {
    for (const PortEntry& entry : virtual_) {
        if (IsCharacterDevice(entry.path) &&
            survey.seenDevices.insert(Canonical(entry.path)).second) {
            survey.found.push_back(entry);
        }
    }
}

// One port per number (the first line wins when a map names a number twice), by number.
void PortDirectory::KeepOnePortPerNumber(std::vector<PortEntry>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    found.erase(
        std::unique(found.begin(), found.end(),
                    [](const PortEntry& a, const PortEntry& b) { return a.number == b.number; }),
        found.end());
    if (found.size() > MaxListedPorts) {
        found.resize(MaxListedPorts);
    }
}

// Absent only where no present port took the number (the first line wins, as above).
void PortDirectory::KeepAbsentPorts(const std::vector<PortEntry>& absent) {
    absent_.clear();
    for (const PortEntry& entry : absent) {
        const bool taken = std::any_of(last_.begin(), last_.end(), [&](const PortEntry& f) {
            return f.number == entry.number;
        });
        const bool twice = std::any_of(absent_.begin(), absent_.end(), [&](const PortEntry& a) {
            return a.number == entry.number;
        });
        if (!taken && !twice) {
            absent_.push_back(entry);
        }
    }
}

QString PortDirectory::PathOf(const QString& name) const {
    const int number = PortNumberOfName(name);
    if (number == 0 || !name.startsWith(QLatin1String("COM"))) {
        return {};
    }
    // The last listing comes first, then virtual ports added since. The map is read only when
    // neither knows the number, which lets a name resolve before the first Enumerate; such a path
    // is not checked for existence.
    for (const auto* list : {&last_, &virtual_}) {
        for (const PortEntry& entry : *list) {
            if (entry.number == number) {
                return entry.path;
            }
        }
    }
    for (const MapLine& line : ReadMap()) {
        if (line.number == number && line.refusal.isEmpty()) {
            return line.path;
        }
    }
    return {};
}

QString PortDirectory::Caption(const QString& name) const {
    for (const PortEntry& entry : virtual_) {
        if (entry.name == name && !entry.label.isEmpty()) {
            return name + QStringLiteral(" (") + entry.label + QLatin1Char(')');
        }
    }
    return name;
}

QString PortDirectory::AddVirtualPort(const QString& path, const QString& label) {
    std::set<int> used;
    for (const MapLine& line : ReadMap()) {
        used.insert(line.number);
    }
    for (const auto* list : {&last_, &virtual_}) {
        for (const PortEntry& entry : *list) {
            used.insert(entry.number);
        }
    }
    for (int n = 1; n <= MaxPortNumber; ++n) {
        if (!used.contains(n)) {
            virtual_.push_back({n, PortNameOfNumber(n), path, Canonical(path), label});
            return virtual_.back().name;
        }
    }
    return {};
}

} // namespace analyzer
