#pragma once

#include "util/clock.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <vector>

namespace analyzer::test {

// A real clock whose deliberate pauses take no time, so a test never waits the program's
// operator pauses; time-outs that wait for bytes stay real. The date can be fixed.
//
// A skipped settle of the line (a pause no longer than the ones ShortPausesClock keeps) must
// not shorten the time the peer has to answer: the real program gives the analyzer the settle
// and then the stall period, and a simulator thread kept off a loaded processor may need
// both. So the clock stands still for as long as the settle would have lasted; a wait for bytes
// that starts after it ends no sooner than after the real settle, and one that is answered at
// once costs nothing. Holds overlap rather than add up, so many quick exchanges never leave a
// later time-out waiting for their settles.
class TestClock final : public Clock {
public:
    int64_t monotonicMs() const override {
        const int64_t real = real_.monotonicMs();
        return real < holdUntil_ ? heldAt_ : real - behind_;
    }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override {
        pausedMs += milliseconds;
        ++pauses;
        pauseLengths.push_back(milliseconds);
        if (milliseconds > 0 && milliseconds <= ShortPausesClock::LongestKeptPauseMs) {
            Hold(milliseconds);
        }
    }
    QDate localDate() const override { return date.isValid() ? date : real_.localDate(); }
    QDateTime localDateTime() const override {
        return dateTime.isValid() ? dateTime : real_.localDateTime();
    }

    QDate date;           // invalid: the real local date
    QDateTime dateTime;   // invalid: the real local date and time
    int64_t pausedMs = 0; // sum of the pauses asked for
    int pauses = 0;
    std::vector<int> pauseLengths; // every pause asked for, in order

private:
    void Hold(int milliseconds) {
        const int64_t shown = monotonicMs();
        holdUntil_ = std::max(holdUntil_, real_.monotonicMs() + milliseconds);
        heldAt_ = shown;
        behind_ = holdUntil_ - heldAt_; // after the hold the clock runs on from where it stood
    }

    SystemClock real_;
    int64_t holdUntil_ = 0; // real time at which the clock runs again
    int64_t heldAt_ = 0;    // what it shows until then
    int64_t behind_ = 0;    // how far it is behind the real clock once it runs
};

} // namespace analyzer::test
