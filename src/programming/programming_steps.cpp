/*
 * Shows messages and link failures for the programming steps, so that a caller can stop when
 * ShownFailure returns true.
 */
#include "programming/programming_steps.h"

#include "app/session.h"

namespace analyzer {

void ShowMessage(Session& session, const QString& text, DialogType type) {
    session.op.MessageDialog(QString(), text, type, DialogButtons::Ok);
}

bool ShownFailure(Session& session, int code) {
    if (code == LinkCode::None) {
        return false;
    }
    session.link.ShowLinkError();
    return true;
}

} // namespace analyzer
