// The save loop of the crash-during-save tests: started in a program folder, it saves the
// program's files over and over until its parent kills it.
//   reliability-save-loop PROGRAM_DIR ROOTS_DIR READY_FD [--clean-only | --plain-database]

#include "save_loop.h"

#include "app/program_paths.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s PROGRAM_DIR ROOTS_DIR READY_FD [--clean-only | --plain-database]\n",
                     argv[0]);
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QString rootsDir = QString::fromLocal8Bit(argv[2]);
    const int readyFd = std::atoi(argv[3]);
    if (argc > 4 && QByteArray(argv[4]) == "--clean-only") {
        // A start that only takes the folder: what a killed save left is removed.
        using namespace analyzer;
        SingleInstance instance(programDir);
        if (instance.Acquire() != SingleInstance::Result::Acquired) {
            return 3;
        }
        RemoveLeftoverTemporaries(
            ProgramPaths::For(QDir(programDir).filePath(QStringLiteral("analyzer")), programDir,
                              {}),
            instance);
        return ::write(readyFd, "R", 1) == 1 ? 0 : 4;
    }
    const bool plain = argc > 4 && QByteArray(argv[4]) == "--plain-database";
    return analyzer::reliability::RunSaveLoop(programDir, rootsDir, readyFd, plain);
}
