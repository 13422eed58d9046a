#pragma once

#include <QIcon>

namespace analyzer {

// The program's icon: the analyzer wired to an indicator on a pipe. It is a scalable picture
// (data/analyzer.svg, built into the program), so every size is drawn sharp; reading it needs
// Qt's SVG plugins (libqt6svg6). Null when they are missing.
QIcon ProgramIcon();

} // namespace analyzer
