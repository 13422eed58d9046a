#include "link/port_access.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <vector>

namespace analyzer {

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
        return QString::number(st.st_gid);
    }
    return QString::fromLocal8Bit(found->gr_name);
}

QString AccessHintText(const QStringList& ports, const QString& group) {
    if (ports.isEmpty()) {
        return {};
    }
    constexpr int MaxNamed = 4; // the message dialog holds ten lines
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
