#include "program_processes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace analyzer::reliability {

namespace {

QProcessEnvironment ProgramEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ANALYZER_UNATTENDED"), QStringLiteral("1"));
    return env;
}

} // namespace

ProcessRun Finish(QProcess& process, int timeoutMs) {
    ProcessRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramFolderRig::ProgramFolderRig() {
    device.FillSample(30, 7);
    server_ = std::make_unique<sim::PtyServer>(device);
    const QString link = dir_.filePath(QStringLiteral("analyzer-port"));
    if (!server_->Start(nullptr, link)) {
        return;
    }
    QFile ports(File(QStringLiteral("Analyzer.ports")));
    ready_ = ports.open(QIODevice::WriteOnly) && ports.write("COM20=" + link.toUtf8() + '\n') > 0;
}

ProgramFolderRig::~ProgramFolderRig() {
    server_->Stop();
}

ProcessRun ProgramFolderRig::RunCli(QStringList arguments, int timeoutMs) const {
    arguments << QStringLiteral("--program-dir") << Dir();
    QProcess cli;
    cli.setProcessEnvironment(ProgramEnvironment());
    cli.start(QStringLiteral(ANALYZER_CLI_PATH), arguments);
    return Finish(cli, timeoutMs);
}

ProcessRun ProgramFolderRig::Download(int timeoutMs) const {
    return RunCli({QStringLiteral("download"), QStringLiteral("--db"),
                   File(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--port"),
                   QStringLiteral("COM20")},
                  timeoutMs);
}

bool ProgramFolderRig::HoldsTheFolder(qint64 pid) const {
    // The holder writes its process number into the lock file once it holds the folder.
    QFile lock(File(QStringLiteral("Analyzer.lock")));
    return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == pid;
}

std::unique_ptr<QProcess> ProgramFolderRig::StartWindow(QStringList more) const {
    auto window = std::make_unique<QProcess>();
    window->setProcessEnvironment(ProgramEnvironment());
    window->start(QStringLiteral(ANALYZER_PATH),
                  QStringList{QStringLiteral("--program-dir"), Dir()} + more);
    if (!window->waitForStarted(10000)) {
        return window;
    }
    QElapsedTimer waited;
    waited.start();
    while (window->state() == QProcess::Running && !HoldsTheFolder(window->processId()) &&
           waited.elapsed() < 30000) {
        window->waitForFinished(20);
    }
    return window;
}

} // namespace analyzer::reliability
