#include "programming/programming_actions.h"

#include "programming/indicator_programming.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"

#include <QLabel>

namespace analyzer {

ProgrammingActions::ProgrammingActions(const ProgrammingContext& context, MainWindowHost& host)
    : Prog(new TProg(context, &host.Window())), clrinitf(new Tclrinitf(context, &host.Window())),
      context_(context) {}

std::vector<MenuHandler> ProgrammingActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem31", &ProgrammingActions::MenuItem31Click},
                                    {"MenuItem81", &ProgrammingActions::MenuItem81Click},
                                });
}

void ProgrammingActions::MenuItem31Click() {
    const bool granted = AskProgrammingAccessCode(context_);
    Prog->Label6->setText(QStringLiteral("   "));
    if (granted) {
        Prog->ShowModal();
    }
}

void ProgrammingActions::MenuItem81Click() {
    clrinitf->ShowModal();
}

} // namespace analyzer
