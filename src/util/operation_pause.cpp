#include "util/operation_pause.h"

#include "util/clock.h"
#include "util/operator.h"

namespace analyzer {

void PauseRepainting(Clock& clock, Operator& op, int milliseconds) {
    clock.pauseResponsively(milliseconds, [&op] { op.ProcessPaintEvents(); });
}

} // namespace analyzer
