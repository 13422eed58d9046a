#include "programming/programming_actions.h"

#include "programming/indicator_programming.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"

#include <QLabel>

namespace analyzer {

ProgrammingActions::ProgrammingActions(Session& session, QWidget* mainWindow)
    : Prog(new TProg(session, mainWindow)), clrinitf(new Tclrinitf(session, mainWindow)),
      session_(session) {}

std::vector<MenuHandler> ProgrammingActions::Handlers() {
    return {
        {QStringLiteral("MenuItem31"),
         [this] {
             MenuItem31Click();
         }},
        {QStringLiteral("MenuItem81"),
         [this] {
             MenuItem81Click();
         }},
    };
}

void ProgrammingActions::MenuItem31Click() {
    const bool granted = AskProgrammingAccessCode(session_);
    Prog->Label6->setText(QStringLiteral("   "));
    if (granted) {
        Prog->ShowModal();
    }
}

void ProgrammingActions::MenuItem81Click() {
    clrinitf->ShowModal();
}

} // namespace analyzer
