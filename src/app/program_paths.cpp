/*
 * Builds the full set of file paths from the program folder by plain string concatenation. It only
 * forms names and does not check that the files exist.
 */
#include "app/program_paths.h"

#include <QDir>

namespace analyzer {

namespace {

// cleanPath removes a trailing separator except for the root, so "/opt/a//" becomes "/opt/a/"
// while "/" stays as it is.
QString withSeparator(const QString& dir) {
    QString d = QDir::cleanPath(dir);
    if (!d.endsWith(QLatin1Char('/'))) {
        d += QLatin1Char('/');
    }
    return d;
}

} // namespace

ProgramPaths ProgramPaths::For(const QString& programPath, const QString& programDir,
                               const QString& helpDir) {
    ProgramPaths p;
    p.ProgramPath = programPath;
    // Must be set before the paths below, which append file names directly to it.
    p.ProgramDir = withSeparator(programDir);
    p.BaseName = QStringLiteral("Analyzer");
    p.SettingsPath = p.ProgramDir + p.BaseName + QStringLiteral(".ini");
    p.HelpPath =
        withSeparator(helpDir.isEmpty() ? p.ProgramDir + QStringLiteral("help") : helpDir) +
        p.BaseName + QStringLiteral(".lhp");
    p.DatabasePath = p.ProgramDir + QStringLiteral("Analyzer.Fbd");
    p.ArchivePath = p.ProgramDir + QStringLiteral("Analyzer.Fbda");
    p.PortMapPath = p.ProgramDir + p.BaseName + QStringLiteral(".ports");
    p.AccessCodesPath = p.ProgramDir + p.BaseName + QStringLiteral(".access");
    p.PipeGraphPath = p.ProgramDir + QStringLiteral("1.txt");
    return p;
}

} // namespace analyzer
