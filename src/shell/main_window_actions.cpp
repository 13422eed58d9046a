/*
 * Answers the menu items for leaving the program, listing the serial ports and choosing colours.
 * Handlers() pairs item names with member functions, and a click then goes to the window, to the
 * ports list or to ChooseColor. The colour handlers differ in the settings field they pass by
 * reference and in a flag that picks how the change becomes visible. The settings themselves stay
 * in the window's session, so no copy is kept here.
 */
#include "shell/main_window_actions.h"

#include "shell/main_window.h"
#include "shell/ports_list_window.h"
#include "widgets/gradient.h"

#include <QColorDialog>

namespace analyzer {

// Form1 is declared before window_ and is therefore initialised first. It has to be built from the
// parameter, because window_ is not bound yet at that point.
MainWindowActions::MainWindowActions(TMain& window) : Form1(new TForm1(&window)), window_(window) {}

// MainMenu::Wire aborts on a name that the menu table lacks or that is answered twice, so a name
// added here must be in the table and be used once.
std::vector<MenuHandler> MainWindowActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem11", &MainWindowActions::MenuItem11Click},
                                    {"MenuItem69", &MainWindowActions::MenuItem69Click},
                                    {"MenuItem65", &MainWindowActions::MenuItem65Click},
                                    {"MenuItem23", &MainWindowActions::MenuItem23Click},
                                    {"MenuItem47", &MainWindowActions::MenuItem47Click},
                                    {"MenuItem48", &MainWindowActions::MenuItem48Click},
                                    {"MenuItem49", &MainWindowActions::MenuItem49Click},
                                    {"MenuItem53", &MainWindowActions::MenuItem53Click},
                                    {"MenuItem58", &MainWindowActions::MenuItem58Click},
                                    {"MenuItem57", &MainWindowActions::MenuItem57Click},
                                    {"MenuItem59", &MainWindowActions::MenuItem59Click},
                                    {"MenuItem52", &MainWindowActions::MenuItem52Click},
                                });
}

// Every way out goes through CloseProgram.
void MainWindowActions::MenuItem11Click() {
    window_.CloseProgram();
}

void MainWindowActions::MenuItem69Click() {
    window_.CloseProgram();
}

void MainWindowActions::MenuItem65Click() {
    window_.CloseProgram();
}

void MainWindowActions::MenuItem23Click() {
    Form1->ShowPorts(window_.session().link.Port);
    Form1->exec();
}

// The one colour outside the table: false leads to ApplyWindowColor instead of the table signal.
void MainWindowActions::MenuItem47Click() {
    ChooseColor(window_.session().settings.FormColor, false);
}

void MainWindowActions::MenuItem48Click() {
    ChooseColor(window_.session().settings.GridColor, true);
}

void MainWindowActions::MenuItem49Click() {
    ChooseColor(window_.session().settings.FontColor, true);
}

void MainWindowActions::MenuItem53Click() {
    ChooseColor(window_.session().settings.ColorNew, true);
}

void MainWindowActions::MenuItem58Click() {
    ChooseColor(window_.session().settings.ColorAll, true);
}

void MainWindowActions::MenuItem57Click() {
    ChooseColor(window_.session().settings.ColorNorm, true);
}

void MainWindowActions::MenuItem59Click() {
    ChooseColor(window_.session().settings.ColorErr, true);
}

void MainWindowActions::MenuItem52Click() {
    ChooseColor(window_.session().settings.ColorBack, true);
}

void MainWindowActions::ChooseColor(ColorValue& setting, bool tableColor) {
    const QColor chosen = QColorDialog::getColor(ToQColor(setting), &window_);
    // A cancelled dialog returns an invalid colour; leaving here also skips the repaint.
    if (!chosen.isValid()) {
        return;
    }
    // The reference points into the session's settings, so this assignment is the change itself.
    // It comes before the notification so that whoever redraws already reads the new colour.
    setting = ColorValueFromQColor(chosen);
    if (tableColor) {
        Q_EMIT window_.TableColorsChanged();
    } else {
        window_.ApplyWindowColor();
    }
}

} // namespace analyzer
