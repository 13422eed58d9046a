#pragma once

#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace analyzer::reliability {

// What one run of a program left.
struct ProcessRun {
    bool finished = false; // within its time; a run that hung was killed
    int exitCode = -1;
    QString out;
    QString err;
};

// A program folder in which the program and analyzer-cli run as processes, with a simulated
// analyzer that the folder's port map knows as COM20.
class ProgramFolderRig {
public:
    ProgramFolderRig();
    ~ProgramFolderRig();
    ProgramFolderRig(const ProgramFolderRig&) = delete;
    ProgramFolderRig& operator=(const ProgramFolderRig&) = delete;

    bool Ready() const { return ready_; }
    QString Dir() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }

    // analyzer-cli with the folder as its program folder.
    ProcessRun RunCli(QStringList arguments, int timeoutMs = 60000) const;
    // analyzer-cli download of every record into the folder's Analyzer.Fbd.
    ProcessRun Download(int timeoutMs = 60000) const;

    // The program's window in the folder (offscreen, messages on standard error). Started, then
    // either refused (it ends) or holding the folder's lock; the process is returned running in
    // the second case.
    std::unique_ptr<QProcess> StartWindow(QStringList more = {}) const;
    bool HoldsTheFolder(qint64 pid) const;

    sim::AnalyzerDevice device;

private:
    QTemporaryDir dir_;
    std::unique_ptr<sim::PtyServer> server_;
    bool ready_ = false;
};

// Waits for a process to end, killing it when it takes longer than timeoutMs.
ProcessRun Finish(QProcess& process, int timeoutMs);

} // namespace analyzer::reliability
