#pragma once

#include "app/folder_lock.h"
#include "app/program_paths.h"

#include <QString>

#include <functional>

namespace analyzer {

// Whether the program may create and replace files in a folder.
using FolderWritable = std::function<bool(const QString& folder)>;
bool IsFolderWritable(const QString& folder);

// Whether the executable is installed: it sits in the bin folder of a prefix whose share folder
// holds the program's data (share/analyzer), as `cmake --install` lays it out.
bool IsInstalledExecutableDir(const QString& executableDir);

// The program folder: the one given on the command line, else the executable's folder when the
// user may write there and the program is not installed, else the per-user data folder. An
// installed program keeps every user's files apart, also when the user may write to its folder
// (root, or an installation in the user's own prefix).
QString ChooseProgramDir(const QString& executableDir, const QString& commandLineDir,
                         const QString& userDataDir,
                         const FolderWritable& writable = IsFolderWritable);

// The program folder of the demo: the one given on the command line, else "demo" inside the
// per-user data folder. Never the folder of a real start, so that nothing saved while trying the
// program with the simulated analyzer becomes the database of a real analyzer.
QString ChooseDemoProgramDir(const QString& commandLineDir, const QString& userDataDir);

// Where the help files are: beside the executable first, then share/analyzer/help of the prefix
// the executable is installed in, then the data folders of the session. Empty when none has them.
QString FindHelpDir(const QString& executableDir);

// False when the program folder or one of the program's existing files cannot be written.
bool ProgramFilesWritable(const ProgramPaths& paths);

// The access codes are typed into the program: no core file may keep its memory, and no other
// process of the user may read it. Sets the core file limit to 0 and the process undumpable.
// False when the system refused either.
bool DisableCoreDumps();

} // namespace analyzer
