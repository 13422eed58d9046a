#include "util/program_version.h"

namespace analyzer {

QString ProgramVersion() {
    return QStringLiteral(ANALYZER_VERSION);
}

} // namespace analyzer
