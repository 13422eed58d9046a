// analyzer-cli ports: the serial ports the program sees, under the COM numbers it gives them.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/tool_session.h"
#include "link/port_access.h"
#include "link/port_directory.h"
#include "link/port_state.h"

#include <algorithm>

namespace analyzer::cli {

namespace {

int Ports(const CommandLine& line) {
    ToolSession tool(line);
    PortDirectory directory(tool.paths().PortMapPath);
    directory.Enumerate();
    const std::vector<ListedPort> ports = ListPorts(directory, CurrentUser());

    QStringList denied;
    QString group;
    qsizetype pathWidth = 0;
    for (const ListedPort& listed : ports) {
        pathWidth = std::max(pathWidth, listed.port.path.size());
    }
    for (const ListedPort& listed : ports) {
        const PortEntry& port = listed.port;
        if (listed.state.condition == PortCondition::NoPermission) {
            denied << port.name + QStringLiteral(" (") + port.path + QLatin1Char(')');
            if (group.isEmpty()) {
                group = listed.state.group;
            }
        }
        QString text = port.name.leftJustified(7) + port.path.leftJustified(pathWidth);
        if (port.devicePath != port.path && !port.devicePath.isEmpty()) {
            text += QStringLiteral("  -> ") + port.devicePath;
        }
        PrintLine(text + QStringLiteral("  ") + PortStateText(listed.state));
    }
    if (ports.empty()) {
        PrintLine(QStringLiteral("Последовательных портов не найдено."));
    }
    const QString hint = AccessHintText(denied, group);
    if (!hint.isEmpty()) {
        PrintLine(QString());
        PrintLine(QString(hint).replace(QLatin1Char('$'), QLatin1Char('\n')));
    }
    return Exit::Done;
}

} // namespace

int RunPorts(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("ports"),
         QStringLiteral("ports [--program-dir DIR]"),
         QStringLiteral(
             "Показывает последовательные порты так, как их видит программа: номер COM,\n"
             "путь устройства и его состояние: свободен; занят (и какой программой, если\n"
             "система это показывает); нет доступа (и какая группа его дает); нет устройства\n"
             "(порт из Analyzer.ports, устройства которого сейчас нет). Номера USB-адаптеров\n"
             "постоянны и хранятся в файле Analyzer.ports папки программы. Состояние\n"
             "определяется без открытия порта: открытие переключает линии модема и может\n"
             "сбросить прибор."),
         {},
         SharedOptions::ProgramDir,
         {}},
        arguments, Ports);
}

} // namespace analyzer::cli
