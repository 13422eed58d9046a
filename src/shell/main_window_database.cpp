#include "shell/main_window.h"

namespace analyzer {

// The indicator table, the "Файл" menu and the loading and writing of records.
void TMain::SetupDatabase() {}

} // namespace analyzer
