#pragma once

#include <QString>

namespace analyzer {

class Session;

// A message with the single button Ok.
void ShowMessage(Session& session, const QString& text, int type);

// After an exchange: shows its failure, if any, which also clears it. True when it failed.
bool ShownFailure(Session& session, bool succeeded);

} // namespace analyzer
