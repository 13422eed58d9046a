#include "util/screen_fit.h"

#include <algorithm>

namespace analyzer {

namespace {

// One axis: the length clamped to [minimum, room] (minimum winning), the start moved into
// [first, first + room - length], the start winning when the length does not fit.
void FitAxis(int& start, int& length, int first, int room, int minimum) {
    length = std::max(minimum, std::min(length, room));
    start = std::max(first, std::min(start, first + room - length));
}

} // namespace

QRect FitFrameOnScreen(const QRect& frame, const QRect& available, const QSize& minimum) {
    if (!available.isValid()) {
        return frame;
    }
    int left = frame.left();
    int width = frame.width();
    int top = frame.top();
    int height = frame.height();
    FitAxis(left, width, available.left(), available.width(), minimum.width());
    FitAxis(top, height, available.top(), available.height(), minimum.height());
    return {left, top, width, height};
}

} // namespace analyzer
