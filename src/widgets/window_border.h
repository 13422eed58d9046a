#pragma once

#include <QtCore/qnamespace.h>

namespace analyzer {

// The border of a dialog of fixed size with only the system menu: a title with the close box
// alone, no minimise or maximise button. Together with setFixedSize the window cannot be resized.
inline constexpr Qt::WindowFlags FixedDialogBorder =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace analyzer
