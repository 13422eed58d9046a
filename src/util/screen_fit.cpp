#include "util/screen_fit.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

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

StoredPlacement FitPlacementOnScreen(const StoredPlacement& stored, const QMargins& frame,
                                     const QRect& available, const QSize& least) {
    if (!available.isValid()) {
        return stored;
    }
    // In 64 bits: the stored numbers may be anything a 32-bit value holds.
    const auto axis = [](int64_t start, int64_t inside, int64_t before, int64_t after,
                         int64_t first, int64_t room, int64_t leastInside) {
        const int64_t margins = before + after;
        const int64_t minimum = std::min(leastInside + margins, room);
        const int64_t length = std::max(minimum, std::min(inside + margins, room));
        start = std::max(first, std::min(start, first + room - length));
        return std::pair<int, int>(static_cast<int>(start), static_cast<int>(length - margins));
    };
    StoredPlacement fitted;
    std::tie(fitted.left, fitted.width) =
        axis(stored.left, stored.width, frame.left(), frame.right(), available.left(),
             available.width(), least.width());
    std::tie(fitted.top, fitted.height) =
        axis(stored.top, stored.height, frame.top(), frame.bottom(), available.top(),
             available.height(), least.height());
    return fitted;
}

} // namespace analyzer
