#pragma once

#include "database/database_context.h"
#include "util/operator.h"

#include <QString>

namespace analyzer {

// A status text of a long analyzer operation, shown at once.
inline void ShowStepStatus(const DatabaseContext& context, const QString& text) {
    context.op.SetStatus(text);
    context.op.Repaint();
}

} // namespace analyzer
