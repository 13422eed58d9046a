#pragma once

#include <QRect>
#include <QSize>

namespace analyzer {

// Where a window's frame (title bar and borders included) goes so that all of it is on the
// screen's available area: moved in, and shrunk when it is larger than the area, but never below
// minimum. When even the minimum does not fit, the top left corner stays on the area, so the title
// bar can always be grabbed.
QRect FitFrameOnScreen(const QRect& frame, const QRect& available, const QSize& minimum);

} // namespace analyzer
