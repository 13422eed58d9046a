#include "shell/main_window.h"

namespace analyzer {

// The analyzer link's menu items, the port panel and the watchdog.
void TMain::SetupLink() {}

void TMain::CloseLinkOnExit() {}

void TMain::Timer3Timer() {}

} // namespace analyzer
