#include "programming/programming_steps.h"

#include "link/analyzer_link.h"
#include "programming/programming_context.h"
#include "util/operator.h"

namespace analyzer {

void ShowMessage(const ProgrammingContext& context, const QString& text, DialogType type) {
    context.op.MessageDialog(QString(), text, type, DialogButtons::Ok);
}

bool ShownFailure(const ProgrammingContext& context, int code) {
    if (code == LinkCode::None) {
        return false;
    }
    context.link.ShowLinkError();
    return true;
}

} // namespace analyzer
