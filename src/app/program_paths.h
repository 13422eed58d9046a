#pragma once

#include <QString>

namespace analyzer {

// The program's file names, formed once at start-up from the program folder.
struct ProgramPaths {
    QString ProgramPath;     // full path of the executable
    QString ProgramDir;      // the program folder, ending with a separator
    QString BaseName;        // "Analyzer"
    QString SettingsPath;    // ProgramDir + BaseName + ".ini"
    QString HelpPath;        // help index: help/Analyzer.lhp beside the executable or installed
    QString DatabasePath;    // ProgramDir + "Analyzer.Fbd"
    QString ArchivePath;     // ProgramDir + "Analyzer.Fbda"
    QString PortMapPath;     // ProgramDir + "Analyzer.ports": stable COM numbers of the ports
    QString AccessCodesPath; // ProgramDir + "Analyzer.access": hashes of the access codes
    QString PipeGraphPath;   // ProgramDir + "1.txt": the points of the last pipe graph

    // Paths for a program folder; helpDir is where help/ was found (may be empty).
    static ProgramPaths For(const QString& programPath, const QString& programDir,
                            const QString& helpDir);
};

} // namespace analyzer
