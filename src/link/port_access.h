#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

namespace analyzer {

// Who asks for a device, as the system judges access to files: the effective user and group
// and the supplementary groups.
struct UserIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// The identity of this process (geteuid, getegid, getgroups).
UserIdentity CurrentUser();

// Whether a file's owner, group and mode let the user read and write it: root may open anything;
// the owner's bits decide for the owner, the group's bits for a member of the group, the other
// bits for everyone else.
bool ModeAllowsReadWrite(uid_t owner, gid_t group, mode_t mode, const UserIdentity& user);

// True when the device node at path exists and its owner, group and mode keep the user from
// opening it. Judged without opening it: opening a serial port toggles its modem lines, which
// can reset the device attached to it. (Access control lists are not consulted.)
bool DeviceAccessDenied(const QString& path, const UserIdentity& user);

// The group that owns a device node (usually "dialout"); empty when it cannot be told.
QString DeviceGroup(const QString& path);

// Advice for ports that exist but this user may not open: which group grants access and that
// a new login is needed. Lines end with "$" as in every message of the program.
QString AccessHintText(const QStringList& ports, const QString& group);

} // namespace analyzer
