/*
 * Judges from file metadata whether a user may open a port, and words the advice when not.
 * CurrentUser supplies the identity, DeviceAccessDenied applies the mode rules to a device node,
 * and DeviceGroup finds the group name that AccessHintText puts into the message.
 */
#include "link/port_access.h"

#include <QFile>

#include <algorithm>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace analyzer {

UserIdentity CurrentUser() {
    UserIdentity user;
    user.uid = ::geteuid();
    user.gid = ::getegid();
    // A size of 0 asks just for the count. The second call may fail with -1, which leaves the list
    // empty.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<size_t>(count));
        const int got = ::getgroups(count, user.groups.data());
        user.groups.resize(static_cast<size_t>(std::max(got, 0)));
    }
    return user;
}

bool ModeAllowsReadWrite(uid_t owner, gid_t group, mode_t mode, const UserIdentity& user) {
    if (user.uid == 0) {
        return true;
    }
    // Exactly one class of bits decides, with no fallback: an owner facing mode 0060 is refused
    // even as a member of the group. With mode 0660, a group member needs 0060 and passes, while a
    // stranger needs 0006 and fails.
    mode_t needed = S_IROTH | S_IWOTH;
    if (owner == user.uid) {
        needed = S_IRUSR | S_IWUSR;
    } else if (group == user.gid ||
               std::find(user.groups.begin(), user.groups.end(), group) != user.groups.end()) {
        needed = S_IRGRP | S_IWGRP;
    }
    return (mode & needed) == needed;
}

bool DeviceAccessDenied(const QString& path, const UserIdentity& user) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return false; // gone: absent, not denied
    }
    return !ModeAllowsReadWrite(st.st_uid, st.st_gid, st.st_mode, user);
}

QString DeviceGroup(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        // A group without a name entry is given by its number.
        return QString::number(st.st_gid);
    }
    return QString::fromLocal8Bit(found->gr_name);
}

QString AccessHintText(const QStringList& ports, const QString& group) {
    if (ports.isEmpty()) {
        return {};
    }
    constexpr int MaxNamed = 4; // the message dialog holds ten lines
    // Six ports are shown as the first four followed by "...".
    QStringList named = ports.mid(0, MaxNamed);
    if (ports.size() > MaxNamed) {
        named << QStringLiteral("...");
    }
    const QString groupName = group.isEmpty() ? QStringLiteral("dialout") : group;
    return QStringLiteral("Нет прав доступа к порту: ") + named.join(QStringLiteral(", ")) +
           QStringLiteral(".$Доступ к порту дает группа ") + groupName +
           QStringLiteral(".$Добавьте пользователя в эту группу$(sudo usermod -aG ") + groupName +
           QStringLiteral(" имя_пользователя)$и войдите в систему заново.");
}

} // namespace analyzer
