#pragma once

#include "link/protocol.h"
#include "util/operator.h"

#include <QString>

namespace analyzer {

class Session;

// A message with the single button Ok.
void ShowMessage(Session& session, const QString& text, DialogType type);

// After an exchange: shows the failure its code names, if any, which also clears LinkError.
// True when it failed.
bool ShownFailure(Session& session, int code);
template <typename T>
bool ShownFailure(Session& session, const Answer<T>& answer) {
    return ShownFailure(session, answer.code);
}

} // namespace analyzer
