#pragma once

class QMenuBar;

namespace analyzer {

// F10 opens the first menu of the bar's window (on a bar of plain items it marks the first one
// for the arrows and Enter; Esc leaves it), as on most desktops: so the keyboard reaches every
// item, also those without a shortcut of their own. (Alt pressed and released alone does the same
// through the style; the captions carry no accelerators, so Alt+letter opens nothing.)
void OpenMenuBarOnF10(QMenuBar& bar);

} // namespace analyzer
