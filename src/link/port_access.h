#pragma once

#include <QString>
#include <QStringList>

namespace analyzer {

// The group that owns a device node (usually "dialout"); empty when it cannot be told.
QString DeviceGroup(const QString& path);

// Advice for ports that exist but this user may not open: which group grants access and that
// a new login is needed. Lines end with "$" as in every message of the program.
QString AccessHintText(const QStringList& ports, const QString& group);

} // namespace analyzer
