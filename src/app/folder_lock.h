#pragma once

#include "app/program_paths.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace analyzer {

// Keeps a second copy of the program (and analyzer-cli's writes) out of a program folder. The
// lock is an flock on the folder's Analyzer.lock, which the kernel drops when its holder ends in
// whatever way: a holder that was killed never blocks anyone, and a live one always does.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programDir);
    ~SingleInstance(); // releases the folder
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result { Acquired, HeldByAnother, CannotCreate };
    // CannotCreate: the folder takes no files (the read-only check ends the program later).
    Result Acquire();
    // Lets the folder go; the lock file goes with it, so a folder the program left is clean.
    void Release();
    // True while this copy holds the folder.
    bool Held() const;
    QString LockPath() const;
    QString Folder() const;

    // The points of taking and letting go of the lock, for the tests that kill a holder at each.
    enum class Step { Opened, Locked, Verified, Released, Unlinked };
    void SetStepHook(std::function<void(Step)> hook) { stepHook_ = std::move(hook); }

private:
    void Reached(Step step) const;

    QString folder_;
    QString path_;
    int fd_ = -1;
    std::function<void(Step)> stepHook_;
};

// Removes, from the folder lock holds, the hidden temporary files that whole-file writes of the
// named files (names without a folder) left there when they were killed half way, and nothing
// else. Only while lock holds the folder: every writer into a folder holds its lock while its
// temporary exists, so no write in progress is touched. Returns how many files were removed.
int RemoveLeftoversOfWrites(const SingleInstance& lock, const QStringList& targets);

// The same for a program folder: the temporaries of the program's own files (settings,
// database, archive, port map, pipe graph, access codes) and of JPEG pictures saved there.
int RemoveLeftoverTemporaries(const ProgramPaths& paths, const SingleInstance& instance);

} // namespace analyzer
