#pragma once

#include <QByteArray>
#include <QString>

namespace analyzer {

// What reading one of the program's files found.
enum class FileReadStatus {
    Read,       // bytes hold the file (up to the most asked for)
    Missing,    // there is no file of that name
    NotRegular, // a pipe, a folder, a device or a socket stands there: it was not opened
    Failed,     // the system refused to open or read it
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes;
    QString reason; // for the user when not Read: why, without the file's name
};

// Reads a whole file, or its first maxBytes (-1: all of it), refusing anything but a regular
// file before it is opened: reading a pipe waits for a writer for ever, and opening a serial
// device toggles its lines. A link to a regular file is read as that file.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes = -1);

// "<path>: <reason>" for a message that names the file.
QString FileReadText(const QString& path, const FileRead& read);

} // namespace analyzer
