/*
 * Connects two main-window menu items to the indicator programming window and the reset wizard,
 * which are created once with the main window as parent and shown modally on demand.
 */
#include "programming/programming_actions.h"

#include "programming/indicator_programming.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"

#include <QLabel>

namespace analyzer {

ProgrammingActions::ProgrammingActions(Session& session, MainWindowHost& host)
    : Prog(new TProg(session, &host.Window())), clrinitf(new Tclrinitf(session, &host.Window())),
      session_(session) {}

std::vector<MenuHandler> ProgrammingActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem31", &ProgrammingActions::MenuItem31Click},
                                    {"MenuItem81", &ProgrammingActions::MenuItem81Click},
                                });
}

void ProgrammingActions::MenuItem31Click() {
    const bool granted = AskProgrammingAccessCode(session_);
    // Prog is reused between openings, so the type left by an earlier one is blanked here, whether
    // or not the code was right.
    Prog->Label6->setText(QStringLiteral("   "));
    if (granted) {
        Prog->ShowModal();
    }
}

void ProgrammingActions::MenuItem81Click() {
    clrinitf->ShowModal();
}

} // namespace analyzer
