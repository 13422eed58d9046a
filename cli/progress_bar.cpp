#include "cli/progress_bar.h"

#include "util/progress_range.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace analyzer::cli {

namespace {

constexpr char EraseLine[] = "\r\033[K";
constexpr int DefaultColumns = 80;

} // namespace

ProgressBar::ProgressBar(FILE* stream, bool enabled, int columns)
    : stream_(stream), enabled_(enabled), columns_(columns) {}

void ProgressBar::SetLabel(const QString& label) {
    label_ = label.trimmed();
    Draw();
}

void ProgressBar::SetMaximum(uint32_t maximum) {
    maximum_ = maximum;
    position_ = ClampedProgress(position_, maximum_);
    Draw();
}

void ProgressBar::SetPosition(uint32_t position) {
    position_ = ClampedProgress(position, maximum_);
    Draw();
}

void ProgressBar::Advance(uint32_t step) {
    SetPosition(AdvancedProgress(position_, step, maximum_));
}

int ProgressBar::Columns() const {
    if (columns_ > 0) {
        return columns_;
    }
    winsize size{};
    if (::ioctl(::fileno(stream_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return DefaultColumns;
}

QString ProgressBar::Line() const {
    QString bar;
    if (position_ > 0 && maximum_ > 0) {
        // Multiplied in 64 bits, so large positions do not overflow. Both setters hold position_
        // at or below maximum_, so filled stays within BarCells and the count of dashes never goes
        // negative. Division rounds down: 1 of 100 shows 1 % with no cell filled.
        const uint64_t filled = uint64_t{position_} * BarCells / maximum_;
        const uint64_t percent = uint64_t{position_} * 100 / maximum_;
        bar = QStringLiteral(" [") + QString(static_cast<qsizetype>(filled), QLatin1Char('#')) +
              QString(BarCells - static_cast<qsizetype>(filled), QLatin1Char('-')) +
              QStringLiteral("] ") + QStringLiteral("%1 %").arg(percent, 3);
    }
    // The label gives way to the bar on a narrow terminal; the last column stays empty so that
    // the terminal never wraps the line.
    const qsizetype room = std::max<qsizetype>(Columns() - 1 - bar.size(), 0);
    QString label = label_;
    if (label.size() > room) {
        // The ellipsis takes one of the places: a room of 10 keeps 9 characters of the label.
        label = room > 0 ? label.left(room - 1) + QChar(0x2026) : QString();
    }
    return label + bar;
}

void ProgressBar::Draw() {
    if (!enabled_) {
        return;
    }
    const QString line = Line();
    if (line == drawn_) {
        return;
    }
    std::fputs(EraseLine, stream_);
    std::fputs(line.toUtf8().constData(), stream_);
    std::fflush(stream_);
    drawn_ = line;
}

void ProgressBar::Clear() {
    if (!enabled_ || drawn_.isEmpty()) {
        return;
    }
    std::fputs(EraseLine, stream_);
    std::fflush(stream_);
    drawn_.clear();
}

} // namespace analyzer::cli
