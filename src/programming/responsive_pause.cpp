#include "programming/responsive_pause.h"

#include "util/clock.h"
#include "util/operator.h"

#include <algorithm>

namespace analyzer {

namespace {
// Short enough that a window repaints smoothly, long enough not to spin.
constexpr int SliceMs = 10;
} // namespace

void PauseResponsively(Clock& clock, Operator& op, int milliseconds) {
    for (int left = milliseconds; left > 0; left -= SliceMs) {
        clock.pause(std::min(left, SliceMs));
        op.ProcessEvents();
    }
}

} // namespace analyzer
