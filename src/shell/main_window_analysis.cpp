#include "shell/main_window.h"

#include "analysis/graph_window.h"

#include <QAction>

namespace analyzer {

// The corrosion graphs of the selected indicator.
void TMain::SetupAnalysis() {
    GraphForm = new TGraphForm(session_, this);
    MenuItem60->setEnabled(true);
    connect(MenuItem60, &QAction::triggered, this, [this] { MenuItem60Click(); });
}

void TMain::MenuItem60Click() {
    // The menu toggles its own check mark; the setting follows it.
    session_.settings.FlagVirtualSpeed = MenuItem60->isChecked();
    SetStatus(session_.settings.FlagVirtualSpeed
                  ? QStringLiteral("Расчет виртуальной скорости разрешен")
                  : QStringLiteral("Расчет виртуальной скорости запрещен"));
}

} // namespace analyzer
