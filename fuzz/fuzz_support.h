#pragma once

// What the fuzz targets share: reading the input piece by piece, a folder for the files they
// write, an operator and a clock that never wait, and a check that stops the run when a
// property of the program does not hold.

#include "util/clock.h"
#include "util/operator.h"
#include "util/quiet_operator.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace analyzer::fuzz {

// Takes the input from the front; past its end every read gives the fallback.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte(uint8_t fallback = 0) { return pos_ < size_ ? data_[pos_++] : fallback; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    std::span<const uint8_t> Take(size_t count) {
        const size_t n = std::min(count, size_ - pos_);
        const std::span<const uint8_t> part(data_ + pos_, n);
        pos_ += n;
        return part;
    }
    std::span<const uint8_t> Rest() { return Take(size_ - pos_); }
    bool Empty() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A property of the program that does not hold is a finding like a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The application object the program's event loops and file layer expect; made once.
QCoreApplication& Application();

// A folder of this process for the files a target writes, ending with a separator.
QString ScratchDir();

// Writes a whole file (the target's input as the file the program reads).
void WriteScratchFile(const QString& path, std::span<const uint8_t> bytes);

// Answers the program's questions with the given default, shows nothing, never waits.
class SilentOperator final : public QuietOperator {
public:
    SilentOperator() { answer = DialogResult::No; }

    int messages = 0;
    // Questions answered with `answer` before every further one is answered No; below 0, all.
    int answersLeft = -1;

    int MessageDialog(const QString&, const QString&, DialogType, int buttons) override {
        ++messages;
        if ((buttons & ~DialogButtons::Ok) == 0) {
            return DialogResult::Ok;
        }
        if (answersLeft == 0) {
            return DialogResult::No;
        }
        if (answersLeft > 0) {
            --answersLeft;
        }
        return answer;
    }
    void StandardError(const QString&) override { ++messages; }
};

// Real time for the waits for bytes, no time for the deliberate pauses, a fixed date.
class FuzzClock final : public Clock {
public:
    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int) override {}
    QDate localDate() const override { return QDate(2024, 6, 15); }

private:
    SystemClock real_;
};

} // namespace analyzer::fuzz
