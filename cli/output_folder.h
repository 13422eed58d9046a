#pragma once

#include "app/folder_lock.h"

#include <QString>
#include <QStringList>

namespace analyzer::cli {

// The folder a command writes a file into, taken as the program takes its own folder. A command
// claims it before it writes (and holds it until it ends), and then removes the temporaries its
// earlier writes of the same file left there when they were killed half way: every writer holds
// the folder while its temporary exists, so no write of a running program or command is touched.
class OutputFolder {
public:
    // path: the file the command writes.
    explicit OutputFolder(const QString& path);

    // Takes the folder when no one holds it, then removes the leftovers of writes of the file
    // and of the other files named (names in the same folder). HeldByAnother: the program or
    // another command works there; nothing was removed.
    SingleInstance::Result Claim(const QStringList& otherFiles = {});

    QString Folder() const { return lock_.Folder(); }
    const SingleInstance& Lock() const { return lock_; }

private:
    QString fileName_;
    SingleInstance lock_;
};

} // namespace analyzer::cli
