#include "database/database_texts.h"

#include "app/session.h"

namespace analyzer {

void ShowCodeError(Session& session, int code) {
    session.link.SetLinkError(code);
    session.link.ShowLinkError();
}

} // namespace analyzer
