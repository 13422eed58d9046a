#pragma once

#include "app/session.h"

#include <QString>

namespace analyzer {

// A status text of a long analyzer operation, shown at once.
inline void ShowStepStatus(Session& session, const QString& text) {
    session.op.SetStatus(text);
    session.op.Repaint();
}

} // namespace analyzer
