#pragma once

#include <QString>

namespace analyzer {

// The version of the program suite, the project's version: what every program's --version
// prints and the package is named by.
QString ProgramVersion();

} // namespace analyzer
