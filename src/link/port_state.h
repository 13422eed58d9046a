#pragma once

#include "link/port_access.h"
#include "link/port_directory.h"

#include <QString>

#include <sys/types.h>
#include <vector>

namespace analyzer {

// A process that holds a serial device open or locked.
struct PortHolder {
    pid_t pid = 0;   // 0 when the system does not tell (another namespace)
    QString program; // its name (/proc/PID/comm); empty when it cannot be read
    bool self = false;
};

// Who holds a device, as far as this user may see it: every process whose descriptors the user
// may read (/proc/PID/fd: the user's own, or all of them for root) with the device open, and
// every holder of a lock on it that /proc/locks names, whoever it is. Looked up without opening
// the device.
std::vector<PortHolder> PortHolders(const QString& devicePath);
// The two halves of it: the processes seen with the device open, and the lock holders.
std::vector<PortHolder> OpenHolders(const QString& devicePath);
std::vector<PortHolder> LockHolders(const QString& devicePath);

// "ModemManager (PID 812)", several joined by ", "; "другая программа" when none can be named.
QString HoldersText(const std::vector<PortHolder>& holders);

enum class PortCondition {
    Free,         // there, may be opened, nobody seen holding it
    Busy,         // another program holds it
    NoPermission, // the device's owner, group and mode keep this user out
    Absent,       // no device at the path (unplugged, a simulator stopped)
};

// How a port looks from here, judged without opening it: opening a serial port toggles its
// modem lines, which can reset the device attached to it.
struct PortState {
    PortCondition condition = PortCondition::Free;
    QString group;                   // NoPermission: the group that grants access
    std::vector<PortHolder> holders; // Busy (or this program itself holding it)

    // This program has the port open (the analyzer's port): not busy for anybody else's sake.
    bool HeldBySelfOnly() const;
};

PortState JudgePort(const QString& path, const UserIdentity& user = CurrentUser());

// The state as the ports list says it: "свободен", "занят: ModemManager (PID 812)",
// "открыт этой программой", "нет доступа: доступ дает группа dialout", "нет устройства".
QString PortStateText(const PortState& state);

// One line of the ports list.
struct ListedPort {
    PortEntry port;
    QString caption; // the name as the person sees it ("COM1 (демо)")
    PortState state;
};

// The ports of the directory's last enumeration and the absent ports of its map, by number,
// each judged as above.
std::vector<ListedPort> ListPorts(const PortDirectory& directory,
                                  const UserIdentity& user = CurrentUser());

// Advice for ports that another program holds, each given as "COM3 (/dev/ttyUSB0) — who":
// close that program, or wait and try again. Lines end with "$" as in every message.
QString BusyHintText(const QStringList& ports);

} // namespace analyzer
