#include "shell/main_window.h"

namespace analyzer {

// The corrosion graphs of the selected indicator.
void TMain::SetupAnalysis() {}

} // namespace analyzer
