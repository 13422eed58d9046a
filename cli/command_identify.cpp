// analyzer-cli identify: finds the analyzer as the program does and says who it is.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/tool_session.h"
#include "link/port_directory.h"
#include "link/protocol_identity.h"

namespace analyzer::cli {

namespace {

// Prepares the link, reads the serial number and then the software version, and prints both with
// the port that was found. The result lines are printed only after both reads have succeeded; a
// failed one ends the command with the session's link failure.
QString VersionText(const SoftwareVersion& version) {
    // Each part is padded with a zero to two digits: 12, 5 and 17 give "12.05.17".
    return QStringLiteral("%1.%2.%3")
        .arg(int{version[0]}, 2, 10, QLatin1Char('0'))
        .arg(int{version[1]}, 2, 10, QLatin1Char('0'))
        .arg(int{version[2]}, 2, 10, QLatin1Char('0'));
}

int Identify(const CommandLine& line) {
    ToolSession tool(line);
    if (const auto exit = tool.PrepareLink(line)) {
        return *exit;
    }
    AnalyzerLink& link = tool.session().link;
    const Answer<uint32_t> serial = ReadSerialNumber(link, SerialNumberLoadTimes);
    if (!serial.ok()) {
        return tool.LinkFailure();
    }
    const Answer<SoftwareVersion> version = ReadSoftwareVersion(link);
    if (!version.ok()) {
        return tool.LinkFailure();
    }
    const QString port = PortNameOfNumber(link.FoundPort());
    tool.bar().Clear();
    PrintLine(QStringLiteral("Анализатор № ") + QString::number(serial.value));
    PrintLine(QStringLiteral("Версия ПО: ") +
              (version.recognised ? VersionText(version.value)
                                  : QStringLiteral("не сообщает (старый набор команд)")));
    PrintLine(QStringLiteral("Порт: ") + port + QStringLiteral(" (") +
              link.Port().Directory().PathOf(port) + QLatin1Char(')'));
    return Exit::Done;
}

} // namespace

int RunIdentify(const QStringList& arguments) {
    return RunCommand({QStringLiteral("identify"),
                       QStringLiteral("identify [--port COMn]"),
                       QStringLiteral("Находит анализатор так же, как программа, и печатает его "
                                      "серийный номер,\nверсию программного обеспечения и порт."),
                       {},
                       SharedOptions::Link,
                       {}},
                      arguments, Identify);
}

} // namespace analyzer::cli
