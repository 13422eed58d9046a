#pragma once

#include "app/program_paths.h"

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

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

// Where the help files are: beside the executable first, then share/analyzer/help of the prefix
// the executable is installed in, then the data folders of the session. Empty when none has them.
QString FindHelpDir(const QString& executableDir);

// False when the program folder or one of the program's existing files cannot be written.
bool ProgramFilesWritable(const ProgramPaths& paths);

class SingleInstance;

// Removes what saves killed half way left in the program folder: the hidden temporary files of
// the program's own files (settings, database, archive, port map, pipe graph) and of JPEG
// pictures saved there, and nothing else.
// Only while instance holds the folder, so that no save of a running copy is touched. Returns
// how many files were removed.
int RemoveLeftoverTemporaries(const ProgramPaths& paths, const SingleInstance& instance);

// Keeps a second copy of the program out of the same program folder. A lock left behind by a
// crashed copy names a process that no longer runs and is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programDir);
    enum class Result { Acquired, HeldByAnother, CannotCreate };
    // CannotCreate: the folder takes no files (the read-only check ends the program later).
    Result Acquire();
    // True while this copy holds the folder.
    bool Held() const;
    QString LockPath() const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};

} // namespace analyzer
