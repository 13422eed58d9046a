#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace analyzer {

// Where a window's frame (title bar and borders included) goes so that all of it is on the
// screen's available area: moved in, and shrunk when it is larger than the area, but never below
// minimum. When even the minimum does not fit, the top left corner stays on the area, so the title
// bar can always be grabbed.
QRect FitFrameOnScreen(const QRect& frame, const QRect& available, const QSize& minimum);

// A window's placement as the settings keep it: the frame's top left corner and the size of the
// inside. Any numbers may come from a file.
struct StoredPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const StoredPlacement&, const StoredPlacement&) = default;
};

// A stored placement brought onto the screen's available area as FitFrameOnScreen does, given
// the frame's margins: moved in, shrunk to the area, and never smaller inside than least (nor
// than the area leaves room for). A placement that fits stays as it is.
StoredPlacement FitPlacementOnScreen(const StoredPlacement& stored, const QMargins& frame,
                                     const QRect& available, const QSize& least);

} // namespace analyzer
