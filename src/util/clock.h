#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <functional>

namespace analyzer {

// Time as the program sees it. Deliberate pauses (settle waits, the operator pauses between
// steps of a long operation) go through pause(), which a test clock may skip; waits for bytes
// poll monotonicMs() with sleepStep() or sleep in waitForBytes(), and stay real but for the
// fuzzing's clock, whose time passes only when the program waits.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds of a monotonic clock.
    virtual int64_t monotonicMs() const = 0;
    // Sleeps about a millisecond (never more): one step of a polling wait.
    virtual void sleepStep() = 0;
    // A deliberate wait of the given milliseconds, with no user-interface events handled.
    virtual void pause(int milliseconds) = 0;
    // The same wait, with `meanwhile` run at its start and then every few milliseconds until it
    // ends (the windows keep painting). A clock that skips pause() skips this wait too and runs
    // `meanwhile` once.
    virtual void pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) {
        pause(milliseconds);
        if (meanwhile) {
            meanwhile();
        }
    }
    // A wait for bytes on a descriptor (below 0: none to watch) of at most the given
    // milliseconds, which `wait` does in real time. A clock that keeps a time of its own may let
    // the milliseconds pass on it instead.
    using BytesWait = void (*)(int fd, int milliseconds);
    virtual void waitForBytes(int fd, int milliseconds, BytesWait wait) { wait(fd, milliseconds); }
    // The current local date.
    virtual QDate localDate() const = 0;
    // The current local date and time (the analyzer's clock is set from it).
    virtual QDateTime localDateTime() const { return QDateTime(localDate(), QTime::currentTime()); }
};

// The real clock: monotonic time, sleeps in steps of at most a millisecond.
class SystemClock final : public Clock {
public:
    int64_t monotonicMs() const override;
    void sleepStep() override;
    void pause(int milliseconds) override;
    void pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) override;
    QDate localDate() const override;
    QDateTime localDateTime() const override;
};

// The real clock without the long pauses. Those of more than a tenth of a second (a second or
// two after a status text, in the port search window) let a person read what is shown; where
// nobody reads (the command-line tool, the program driven by a test) they are skipped. The
// short settling waits of the serial line stay.
class ShortPausesClock final : public Clock {
public:
    static constexpr int LongestKeptPauseMs = 100;

    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override;
    void pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) override;
    QDate localDate() const override { return real_.localDate(); }
    QDateTime localDateTime() const override { return real_.localDateTime(); }

private:
    SystemClock real_;
};

} // namespace analyzer
