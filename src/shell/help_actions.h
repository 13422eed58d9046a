#pragma once

#include "widgets/subsystem_actions.h"

#include <memory>

namespace analyzer {

class Operator;
struct ProgramPaths;
class TAboutBox;
class TEnvF;
class THelpF;

// The help's part of the main window: the help items of the menus, the help window (which the
// main window's OpenHelpTopic shows), the about box and the environment window.
class HelpActions final : public SubsystemActions {
public:
    HelpActions(Operator& op, const ProgramPaths& paths, MainWindowHost& host);
    ~HelpActions() override;

    std::vector<MenuHandler> Handlers() override;

    // Shows a help topic: every "Справка" of the program ends here.
    void OpenHelpTopic(int topic);

    // MenuItem39 "Справка"
    void MenuItem39Click();
    // MenuItem67 "Открыть справку"
    void MenuItem67Click();
    // MenuItem45 "Справка"
    void MenuItem45Click();
    // MenuItem50 "Справка"
    void MenuItem50Click();
    // MenuItem22 "О программе"
    void MenuItem22Click();
    // MenuItem55 "Переменные окружения"
    void MenuItem55Click();

    // A window of its own, beside the main window rather than over it.
    std::unique_ptr<THelpF> HelpF;
    TAboutBox* AboutBox;
    TEnvF* EnvF;

private:
    Operator& op_;
};

} // namespace analyzer
