#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <functional>

namespace analyzer {

// Time as the program sees it. Deliberate pauses (settle waits, the operator pauses between
// steps of a long operation) go through pause(), which a test clock may skip; waits for bytes
// poll monotonicMs() with sleepStep() and stay real.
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

} // namespace analyzer
