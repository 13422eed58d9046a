// The child the folder lock tests kill: it takes a program folder's lock and dies by SIGKILL at
// the step named, or holds the folder until it is killed.
//   reliability-lock-holder PROGRAM_DIR opened|locked|verified|released|unlinked|hold
// "hold" writes "H" on standard output once it holds the folder.

#include "app/folder_lock.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using analyzer::SingleInstance;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR STEP\n", argv[0]);
        return 2;
    }
    const struct {
        const char* name;
        SingleInstance::Step step;
    } steps[] = {{"opened", SingleInstance::Step::Opened},
                 {"locked", SingleInstance::Step::Locked},
                 {"verified", SingleInstance::Step::Verified},
                 {"released", SingleInstance::Step::Released},
                 {"unlinked", SingleInstance::Step::Unlinked}};
    SingleInstance lock(QString::fromLocal8Bit(argv[1]));
    const bool hold = std::strcmp(argv[2], "hold") == 0;
    bool known = hold;
    for (const auto& s : steps) {
        if (std::strcmp(argv[2], s.name) == 0) {
            known = true;
            lock.SetStepHook([kill = s.step](SingleInstance::Step reached) {
                if (reached == kill) {
                    ::raise(SIGKILL);
                }
            });
        }
    }
    if (!known) {
        std::fprintf(stderr, "unknown step %s\n", argv[2]);
        return 2;
    }
    if (lock.Acquire() != SingleInstance::Result::Acquired) {
        return 3;
    }
    if (hold) {
        if (::write(STDOUT_FILENO, "H", 1) != 1) {
            return 4;
        }
        for (;;) {
            ::pause();
        }
    }
    lock.Release();
    return 5; // the step to die at was not met
}
