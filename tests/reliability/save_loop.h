#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace analyzer::reliability {

// The files the save loop rewrites, each alternating between two contents: everything the
// program writes whole (database, archive, settings, port map, pipe graph) and a saved picture.
enum class SavedFile { Database, Archive, Settings, PortMap, PipeGraph, Picture };
constexpr std::array<SavedFile, 6> AllSavedFiles{SavedFile::Database,  SavedFile::Archive,
                                                 SavedFile::Settings,  SavedFile::PortMap,
                                                 SavedFile::PipeGraph, SavedFile::Picture};

QString FileName(SavedFile file);

// Where the save loop's port map finds its one serial port: a folder standing in for the
// system's tty folders, so that every enumeration meets a port the map does not know yet.
void PrepareSystemRoots(const QString& rootsDir);

// The content of a file in variant 0 or 1, as the program's own code produces it.
QByteArray VariantContent(SavedFile file, int variant, const QString& rootsDir);

// Writes variant 0 of every file into the program folder.
bool WriteStartingFiles(const QString& programDir, const QString& rootsDir, QString* error);

// The child's work: takes the program folder as the program does at start (lock, leftover
// temporaries removed), writes "R" to readyFd, then saves every file in turn, alternating the
// variants and writing "S" after each save, until it is killed. Returns only on a failure,
// with the exit code.
// plainDatabase: the control run, whose database is written in place (truncated, then
// written), as a program without an atomic writer would; the campaign must catch it.
int RunSaveLoop(const QString& programDir, const QString& rootsDir, int readyFd,
                bool plainDatabase = false);

// Names in a program folder that are temporaries of an unfinished save.
QStringList SaveTemporaries(const QString& programDir);

} // namespace analyzer::reliability
