#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>

namespace analyzer::cli {

// One line at the bottom of a terminal that follows a long read: the operation's status text,
// a bar and the share done. It draws only on a terminal, so that a redirected standard error
// holds the messages alone; it redraws only when what it shows has changed.
class ProgressBar {
public:
    static constexpr int BarCells = 30;

    // enabled: whether the stream is a terminal (isatty); columns: the terminal's width, or 0 to
    // ask the terminal at each drawing.
    ProgressBar(FILE* stream, bool enabled, int columns = 0);

    void SetLabel(const QString& label);
    void SetMaximum(uint32_t maximum);
    // Clamped to the maximum. A position above 0 shows the bar; back to 0 it hides it.
    void SetPosition(uint32_t position);
    void Advance(uint32_t step);
    uint32_t Position() const { return position_; }

    // Removes the line, so that other output starts at the left edge ...
    void Clear();
    // ... and draws it again below that output.
    void Show() { Draw(); }
    // The line as it would be drawn now, without the terminal's control characters.
    QString Line() const;

private:
    void Draw();
    int Columns() const;

    FILE* stream_;
    bool enabled_;
    int columns_;
    QString label_;
    uint32_t maximum_ = 100;
    uint32_t position_ = 0;
    QString drawn_; // what the terminal shows now; empty when nothing
};

} // namespace analyzer::cli
