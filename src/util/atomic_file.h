#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace analyzer {

// How the bytes reach the temporary file: write(2) by default; tests inject failures here.
using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

struct AtomicWriteOptions {
    bool sync = true;    // fsync the file and its folder (benchmarks turn it off)
    WriteFunction write; // empty: write(2)
    int mode = -1; // permission bits of the new file; -1 keeps the old file's, or 0666 & ~umask
};

// Writes a whole file through a temporary file in the same folder and a rename over the old
// one, so a failure at any point leaves the old file byte for byte as it was. Every write, the
// flush and the rename are checked; on failure error (when given) holds a reason for the user.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         const AtomicWriteOptions& options = {});

// Whether a file name (without its folder) is one of the hidden temporary files that
// WriteFileAtomically makes beside target, a file name too: "." + target + "." + six letters or
// digits. Such a file outlives its write only when the program was killed in the middle.
bool IsAtomicWriteTemporaryOf(const QString& name, const QString& target);

} // namespace analyzer
