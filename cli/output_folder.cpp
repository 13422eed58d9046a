#include "cli/output_folder.h"

#include <QFileInfo>

namespace analyzer::cli {

OutputFolder::OutputFolder(const QString& path)
    : fileName_(QFileInfo(path).fileName()), lock_(QFileInfo(path).absolutePath()) {}

SingleInstance::Result OutputFolder::Claim(const QStringList& otherFiles) {
    const SingleInstance::Result result = lock_.Acquire();
    if (result == SingleInstance::Result::Acquired) {
        RemoveLeftoversOfWrites(lock_, QStringList{fileName_} + otherFiles);
    }
    return result;
}

} // namespace analyzer::cli
