#pragma once

#include "util/clock.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace analyzer::test {

// A real clock whose deliberate pauses take no time, so a test never waits the program's
// operator pauses; time-outs that wait for bytes stay real. The date can be fixed.
class TestClock final : public Clock {
public:
    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override {
        pausedMs += milliseconds;
        ++pauses;
        pauseLengths.push_back(milliseconds);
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
    SystemClock real_;
};

} // namespace analyzer::test
