#include "shell/main_window_actions.h"

#include "shell/main_window.h"
#include "shell/ports_list_window.h"
#include "widgets/gradient.h"
#include "widgets/save_file_dialog.h"

#include <QColorDialog>
#include <QDir>

namespace analyzer {

MainWindowActions::MainWindowActions(TMain& window)
    : Form1(new TForm1(&window)), window_(window),
      tracePath_(QDir::home().filePath(QStringLiteral("analyzer-trace.txt"))) {}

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
                                    {"MenuItemTrace", &MainWindowActions::MenuItemTraceClick},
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
    Form1->ShowPorts(window_.session().link.EnumeratePorts());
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

void MainWindowActions::MenuItemTraceClick() {
    if (window_.TraceRunning()) {
        const QString path = window_.TracePath();
        window_.StopTrace();
        window_.SetStatus(QStringLiteral("Журнал обмена остановлен: ") + path);
        return;
    }
    // The check mark follows the trace, not the click, whatever comes of it below.
    window_.StopTrace();
    if (window_.session().link.Busy()) {
        // A dialog now would hold up the running exchange's reply.
        window_.SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
        return;
    }
    const QString path = AskSaveFileName(
        &window_, QStringLiteral("Журнал обмена с анализатором"), tracePath_,
        QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    tracePath_ = path;
    QString error;
    if (!window_.StartTrace(path, &error)) {
        window_.MessageDialog(QString(), QStringLiteral("Журнал обмена не будет записан:$") + error,
                              DialogType::Warning, DialogButtons::Ok);
        return;
    }
    window_.SetStatus(QStringLiteral("Журнал обмена: ") + path);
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
