#pragma once

#include "link/protocol.h"
#include "util/operator.h"

#include <QString>

namespace analyzer {

struct ProgrammingContext;

// A message with the single button Ok.
void ShowMessage(const ProgrammingContext& context, const QString& text, DialogType type);

// After an exchange: shows the failure its code names, if any, which also clears LinkError.
// True when it failed.
bool ShownFailure(const ProgrammingContext& context, int code);
template <typename T>
bool ShownFailure(const ProgrammingContext& context, const Answer<T>& answer) {
    return ShownFailure(context, answer.code);
}

} // namespace analyzer
