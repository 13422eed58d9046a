#include "util/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace analyzer {

// The starting point is arbitrary, so only differences between two readings mean something;
// changes to the system time do not affect them.
int64_t SystemClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepStep() {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

// The time left is worked out anew after each sleep, so oversleeping does not add up. Zero or less
// returns at once.
void SystemClock::pause(int milliseconds) {
    // Sleep to the deadline in short steps rather than spinning a core.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            break;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(1)));
    }
}

void SystemClock::pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) {
    if (!meanwhile) {
        pause(milliseconds);
        return;
    }
    // Slices well within a 16 ms frame, so a repaint asked for during the wait is not late.
    constexpr auto Slice = std::chrono::milliseconds(8);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        meanwhile();
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, Slice));
    }
}

void ShortPausesClock::pause(int milliseconds) {
    if (milliseconds <= LongestKeptPauseMs) {
        real_.pause(milliseconds);
    }
}

void ShortPausesClock::pauseResponsively(int milliseconds, const std::function<void()>& meanwhile) {
    if (milliseconds <= LongestKeptPauseMs) {
        real_.pauseResponsively(milliseconds, meanwhile);
    } else if (meanwhile) {
        meanwhile();
    }
}

QDate SystemClock::localDate() const {
    return QDate::currentDate();
}

QDateTime SystemClock::localDateTime() const {
    return QDateTime::currentDateTime();
}

} // namespace analyzer
