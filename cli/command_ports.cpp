// analyzer-cli ports: the serial ports the program sees, under the COM numbers it gives them.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/tool_session.h"
#include "link/port_access.h"
#include "link/port_directory.h"

#include <QFileInfo>

namespace analyzer::cli {

// Lists the ports of a directory built on the session's port map file and judges access to each
// without opening it. One pass over the list measures the widest path; a second prints the lines
// and collects the denied ports, from which the closing hint is made. No link is prepared, and the
// result is Done even when no port is found or none is accessible.
int RunPorts(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("ports"), QStringLiteral("ports [--program-dir DIR]"),
        QStringLiteral(
            "Показывает последовательные порты так, как их видит программа: номер COM,\n"
            "путь устройства и можно ли вам открыть порт, а если нельзя — почему. Номера\n"
            "USB-адаптеров постоянны и хранятся в файле Analyzer.ports папки программы.\n"
            "Доступ определяется по владельцу, группе и правам устройства, без открытия\n"
            "порта: открытие переключает линии модема и может сбросить прибор."));
    line.AddProgramDirOption();
    if (const auto exit = line.Parse(arguments)) {
        return *exit;
    }
    ToolSession tool(line);
    PortDirectory directory(tool.paths().PortMapPath);
    const std::vector<PortEntry> ports = directory.Enumerate();
    // Looked up once, so all ports are judged against the same identity.
    const UserIdentity user = CurrentUser();

    QStringList denied;
    QString group;
    qsizetype pathWidth = 0;
    for (const PortEntry& port : ports) {
        pathWidth = std::max(pathWidth, port.path.size());
    }
    for (const PortEntry& port : ports) {
        QString access;
        // This test comes first because the list can hold a port whose device is absent, and then
        // there are no access rights to compare.
        if (!QFileInfo::exists(port.path)) {
            access = QStringLiteral("нет устройства");
        } else if (DeviceAccessDenied(port.path, user)) {
            const QString owner = DeviceGroup(port.path);
            access = QStringLiteral("нет доступа: чтение и запись разрешены группе ") +
                     (owner.isEmpty() ? QStringLiteral("владельца") : owner) +
                     QStringLiteral(", а вы в неё не входите");
            denied << port.name + QStringLiteral(" (") + port.path + QLatin1Char(')');
            // The hint takes a single group: the first denied port with a known group sets it, and
            // later ones leave it alone.
            if (group.isEmpty()) {
                group = owner;
            }
        } else {
            access = QStringLiteral("доступен");
        }
        // Seven characters hold the longest name, "COM255", and one space.
        QString text = port.name.leftJustified(7) + port.path.leftJustified(pathWidth);
        if (port.devicePath != port.path && !port.devicePath.isEmpty()) {
            text += QStringLiteral("  -> ") + port.devicePath;
        }
        PrintLine(text + QStringLiteral("  ") + access);
    }
    if (ports.empty()) {
        PrintLine(QStringLiteral("Последовательных портов не найдено."));
    }
    // An empty hint drops the blank line too. PrintLine, unlike PrintError, leaves "$" as it is,
    // so the line ends are put in here.
    const QString hint = AccessHintText(denied, group);
    if (!hint.isEmpty()) {
        PrintLine(QString());
        PrintLine(QString(hint).replace(QLatin1Char('$'), QLatin1Char('\n')));
    }
    return Exit::Done;
}

} // namespace analyzer::cli
