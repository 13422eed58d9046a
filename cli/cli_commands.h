#pragma once

#include <QStringList>

namespace analyzer::cli {

// One subcommand of analyzer-cli: its name, the line the overview shows, and what runs it with
// the arguments after its name. Each lives in a file cli/command_<name>.cpp.
struct Subcommand {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

int RunPorts(const QStringList& arguments);
int RunIdentify(const QStringList& arguments);
int RunDownload(const QStringList& arguments);
int RunDump(const QStringList& arguments);
int RunMap(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunReport(const QStringList& arguments);
int RunMerge(const QStringList& arguments);

} // namespace analyzer::cli
