// analyzer-cli dump: the analyzer's whole memory as a 32768-byte image file, address 0 first,
// as the program's memory dump reads it (and as analyzer-sim --image takes it).

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/output_folder.h"
#include "cli/tool_session.h"
#include "link/protocol_records.h"
#include "util/atomic_file.h"

namespace analyzer::cli {

namespace {

int Dump(const CommandLine& line) {
    const QString output = line.Value(QStringLiteral("out"));
    if (!FolderTakesFile(output)) {
        return Exit::Failure;
    }

    ToolSession tool(line);
    if (const auto exit = tool.PrepareLink(line)) {
        return *exit;
    }
    Session& session = tool.session();
    session.op.SetStatus(QStringLiteral("Загрузка содержимого памяти"));
    session.op.SetProgressMax(MemorySize - 1);
    session.op.SetProgressPosition(0);
    session.link.SetProgress(ProgressMode::Bytes);
    const Answer<MemoryImage> memory = ReadMemory(session.link);
    session.link.SetProgress(ProgressMode::Off);
    session.op.SetProgressPosition(0);
    if (!memory.ok()) {
        return tool.LinkFailure();
    }
    // Claimed only for the write, so that the long read keeps no program out of the folder; a
    // folder held by another is written all the same, its leftovers left for its holder.
    OutputFolder folder(output);
    folder.Claim();
    QString error;
    const QByteArray bytes(reinterpret_cast<const char*>(memory.value.data()), MemorySize);
    if (!WriteFileAtomically(output, bytes, &error)) {
        PrintError(QStringLiteral("файл ") + output + QStringLiteral(" не записан: ") + error);
        return Exit::Failure;
    }
    tool.bar().Clear();
    PrintLine(QStringLiteral("Память анализатора № ") +
              QString::number(BigEndian24(memory.value, MemoryAddress::SerialNumber)) +
              QStringLiteral(": ") + QString::number(MemorySize) +
              QStringLiteral(" байт записаны в ") + output);
    return Exit::Done;
}

} // namespace

int RunDump(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("dump"),
         QStringLiteral("dump --out FILE [--port COMn]"),
         QStringLiteral(
             "Считывает всю память анализатора (команда 5) и записывает её в FILE: 32768\n"
             "байт, начиная с адреса 0. Файл пишется целиком через временный файл;\n"
             "analyzer-sim --image FILE запускает симулятор с этой памятью."),
         {{QStringLiteral("out"), QStringLiteral("FILE"), QStringLiteral("файл образа памяти")}},
         SharedOptions::Link,
         {{QStringLiteral("out")}}},
        arguments, Dump);
}

} // namespace analyzer::cli
