/*
 * Wraps the SVG at a Qt resource path in an icon.
 */
#include "shell/program_icon.h"

namespace analyzer {

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/analyzer.svg"));
}

} // namespace analyzer
