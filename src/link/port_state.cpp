#include "link/port_state.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace analyzer {

namespace {

const QString ProcRoot = QStringLiteral("/proc");

QString ProgramOf(pid_t pid) {
    QFile comm(ProcRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(comm.read(256)).trimmed();
}

void AddHolder(std::vector<PortHolder>& holders, pid_t pid) {
    const bool known = std::any_of(holders.begin(), holders.end(),
                                   [pid](const PortHolder& h) { return pid > 0 && h.pid == pid; });
    if (!known) {
        holders.push_back({pid, pid > 0 ? ProgramOf(pid) : QString(), pid == ::getpid()});
    }
}

// The names in a folder of /proc, without the dots; empty when it may not be read.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

// The processes with a descriptor open on the device. The system shows a process's descriptors
// to its own user and to root only; the others stay unseen.
void AddOpeners(std::vector<PortHolder>& holders, const QByteArray& device) {
    const std::string proc = QFile::encodeName(ProcRoot).toStdString();
    for (const std::string& entry : NamesIn(proc)) {
        if (entry.empty() || !std::all_of(entry.begin(), entry.end(), ::isdigit)) {
            continue;
        }
        const std::string fds = proc + '/' + entry + "/fd";
        for (const std::string& fd : NamesIn(fds)) {
            char target[4096];
            const ssize_t n = ::readlink((fds + '/' + fd).c_str(), target, sizeof target);
            if (n > 0 && QByteArray(target, static_cast<qsizetype>(n)) == device) {
                AddHolder(holders, static_cast<pid_t>(std::strtol(entry.c_str(), nullptr, 10)));
                break;
            }
        }
    }
}

// The holders of locks on the device's inode: "1: FLOCK  ADVISORY  WRITE 812 00:05:1049 0 EOF"
// (a waiting lock has "->" after the number), the device's major and minor in hexadecimal.
void AddLockers(std::vector<PortHolder>& holders, const struct stat& node) {
    QFile locks(ProcRoot + QStringLiteral("/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray wanted = QByteArray::number(major(node.st_dev), 16).rightJustified(2, '0') +
                              ':' +
                              QByteArray::number(minor(node.st_dev), 16).rightJustified(2, '0') +
                              ':' + QByteArray::number(static_cast<qulonglong>(node.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const auto at = std::find(fields.begin(), fields.end(), wanted);
        if (at == fields.end() || at == fields.begin() || fields.contains("->")) {
            continue;
        }
        bool ok = false;
        const int pid = (at - 1)->toInt(&ok);
        if (ok) {
            AddHolder(holders, static_cast<pid_t>(std::max(pid, 0)));
        }
    }
}

} // namespace

namespace {

// The device's node as the system names it, and its inode; false when there is none.
bool DeviceNode(const QString& devicePath, QByteArray* canonical, struct stat* node) {
    const QString path = QFileInfo(devicePath).canonicalFilePath();
    *canonical = QFile::encodeName(path);
    return !path.isEmpty() && ::stat(canonical->constData(), node) == 0;
}

} // namespace

std::vector<PortHolder> OpenHolders(const QString& devicePath) {
    std::vector<PortHolder> holders;
    QByteArray canonical;
    struct stat node {};
    if (DeviceNode(devicePath, &canonical, &node)) {
        AddOpeners(holders, canonical);
    }
    return holders;
}

std::vector<PortHolder> LockHolders(const QString& devicePath) {
    std::vector<PortHolder> holders;
    QByteArray canonical;
    struct stat node {};
    if (DeviceNode(devicePath, &canonical, &node)) {
        AddLockers(holders, node);
    }
    return holders;
}

std::vector<PortHolder> PortHolders(const QString& devicePath) {
    std::vector<PortHolder> holders;
    QByteArray canonical;
    struct stat node {};
    if (DeviceNode(devicePath, &canonical, &node)) {
        AddOpeners(holders, canonical);
        AddLockers(holders, node);
    }
    return holders;
}

QString HoldersText(const std::vector<PortHolder>& holders) {
    QStringList named;
    for (const PortHolder& holder : holders) {
        if (holder.self) {
            named << QStringLiteral("эта программа");
            continue;
        }
        QString text = holder.program.isEmpty() ? QStringLiteral("программа") : holder.program;
        if (holder.pid > 0) {
            text += QStringLiteral(" (PID ") + QString::number(holder.pid) + QLatin1Char(')');
        }
        named << text;
    }
    return named.isEmpty() ? QStringLiteral("другая программа") : named.join(QStringLiteral(", "));
}

bool PortState::HeldBySelfOnly() const {
    return !holders.empty() &&
           std::all_of(holders.begin(), holders.end(), [](const PortHolder& h) { return h.self; });
}

PortState JudgePort(const QString& path, const UserIdentity& user) {
    PortState state;
    struct stat node {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &node) != 0 ||
        !S_ISCHR(node.st_mode)) {
        state.condition = PortCondition::Absent;
        return state;
    }
    if (DeviceAccessDenied(path, user)) {
        state.condition = PortCondition::NoPermission;
        state.group = DeviceGroup(path);
        return state;
    }
    state.holders = PortHolders(path);
    if (!state.holders.empty() && !state.HeldBySelfOnly()) {
        state.condition = PortCondition::Busy;
    }
    return state;
}

QString PortStateText(const PortState& state) {
    switch (state.condition) {
    case PortCondition::Absent:
        return QStringLiteral("нет устройства");
    case PortCondition::NoPermission:
        return QStringLiteral("нет доступа: доступ дает группа ") +
               (state.group.isEmpty() ? QStringLiteral("dialout") : state.group);
    case PortCondition::Busy: {
        std::vector<PortHolder> others;
        std::copy_if(state.holders.begin(), state.holders.end(), std::back_inserter(others),
                     [](const PortHolder& h) { return !h.self; });
        return QStringLiteral("занят: ") + HoldersText(others);
    }
    case PortCondition::Free:
        break;
    }
    return state.HeldBySelfOnly() ? QStringLiteral("открыт этой программой")
                                  : QStringLiteral("свободен");
}

} // namespace analyzer

namespace analyzer {

std::vector<ListedPort> ListPorts(const PortDirectory& directory, const UserIdentity& user) {
    std::vector<ListedPort> listed;
    for (const PortEntry& entry : directory.LastPorts()) {
        listed.push_back({entry, directory.Caption(entry.name), JudgePort(entry.path, user)});
    }
    for (const PortEntry& entry : directory.AbsentPorts()) {
        PortState gone;
        gone.condition = PortCondition::Absent;
        listed.push_back({entry, entry.name, gone});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const ListedPort& a, const ListedPort& b) {
        return a.port.number < b.port.number;
    });
    return listed;
}

QString BusyHintText(const QStringList& ports) {
    if (ports.isEmpty()) {
        return {};
    }
    constexpr int MaxNamed = 3; // with the access hint, within the message dialog's ten lines
    QStringList named = ports.mid(0, MaxNamed);
    if (ports.size() > MaxNamed) {
        named << QStringLiteral("...");
    }
    return QStringLiteral("Порт занят другой программой: ") + named.join(QStringLiteral(", ")) +
           QStringLiteral(".$Закройте эту программу или подождите несколько секунд$и повторите "
                          "команду.");
}

} // namespace analyzer
