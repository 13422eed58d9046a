#include "database/database_texts.h"

#include "database/database_context.h"
#include "link/analyzer_link.h"

namespace analyzer {

void ShowCodeError(const DatabaseContext& context, int code) {
    context.link.SetLinkError(code);
    context.link.ShowLinkError();
}

} // namespace analyzer
