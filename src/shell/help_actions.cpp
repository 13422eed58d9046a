#include "shell/help_actions.h"

#include "app/program_paths.h"
#include "shell/about_box.h"
#include "shell/environment_window.h"
#include "shell/help_window.h"
#include "util/operator.h"
#include "widgets/window_placement.h"

#include <QShortcut>

namespace analyzer {

namespace {

// The topics of the menus' help items.
constexpr int GeneralTopic = 0;
constexpr int TableTopic = 12;
constexpr int ColoursTopic = 13;

} // namespace

HelpActions::HelpActions(Operator& op, const ProgramPaths& paths, MainWindowHost& host)
    : HelpF(std::make_unique<THelpF>(op, paths.HelpPath, &host.Window())),
      AboutBox(new TAboutBox(&host.Window())), EnvF(new TEnvF(paths, &host.Window())), op_(op) {
    // Its bottom line names F1 for the help: the key works there too.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), AboutBox);
    QObject::connect(help, &QShortcut::activated, AboutBox,
                     [this] { op_.OpenHelpTopic(GeneralTopic); });
}

HelpActions::~HelpActions() = default;

std::vector<MenuHandler> HelpActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem39", &HelpActions::MenuItem39Click},
                                    {"MenuItem67", &HelpActions::MenuItem67Click},
                                    {"MenuItem45", &HelpActions::MenuItem45Click},
                                    {"MenuItem50", &HelpActions::MenuItem50Click},
                                    {"MenuItem22", &HelpActions::MenuItem22Click},
                                    {"MenuItem55", &HelpActions::MenuItem55Click},
                                });
}

void HelpActions::OpenHelpTopic(int topic) {
    HelpF->OpenHelpTopic(topic, QStringLiteral("NC"));
}

void HelpActions::MenuItem39Click() {
    op_.OpenHelpTopic(GeneralTopic);
}

void HelpActions::MenuItem67Click() {
    op_.OpenHelpTopic(GeneralTopic);
}

void HelpActions::MenuItem45Click() {
    op_.OpenHelpTopic(TableTopic);
}

void HelpActions::MenuItem50Click() {
    op_.OpenHelpTopic(ColoursTopic);
}

void HelpActions::MenuItem22Click() {
    CentreOver(*AboutBox, AboutBox->parentWidget());
    AboutBox->exec();
}

void HelpActions::MenuItem55Click() {
    CentreOver(*EnvF, EnvF->parentWidget());
    EnvF->exec();
}

} // namespace analyzer
