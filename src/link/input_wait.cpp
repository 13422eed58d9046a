#include "link/input_wait.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <poll.h>

namespace analyzer {

namespace {

void PollOnly(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, fd >= 0 ? 1 : 0, timeoutMs) < 0 && errno == EINTR) {
    }
}

} // namespace

void WaitForInputOrTimeout(int fd, int timeoutMs) {
    timeoutMs = std::max(timeoutMs, 0);
    if (QAbstractEventDispatcher::instance() == nullptr) {
        PollOnly(fd, timeoutMs);
        return;
    }
    if (timeoutMs == 0) {
        return;
    }
    // A local event loop that ends when the descriptor has bytes or the deadline comes; in
    // between it handles the program's events like the main loop would.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::optional<QSocketNotifier> notifier;
    if (fd >= 0) {
        notifier.emplace(static_cast<qintptr>(fd), QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, &loop, [&notifier, &loop] {
            // Off at once: a modal window opened by a handler during the wait runs its own
            // loop, in which a still readable descriptor would wake it over and over.
            notifier->setEnabled(false);
            loop.quit();
        });
    }
    const QDeadlineTimer end(timeoutMs, Qt::PreciseTimer);
    deadline.start(timeoutMs);
    if (loop.exec() == -1) {
        // The program is ending and its event loops return at once: wait on the descriptor
        // alone rather than turn the caller's loop into a spin.
        notifier.reset();
        PollOnly(fd, static_cast<int>(std::max<qint64>(end.remainingTime(), 0)));
    }
}

} // namespace analyzer
