#include "analysis/analysis_actions.h"

#include "analysis/analysis_context.h"
#include "analysis/analysis_state.h"
#include "analysis/graph_window.h"
#include "analysis/indicator_graph.h"
#include "app/program_settings.h"
#include "database/database_state.h"
#include "database/main_table_view.h"
#include "util/operator.h"

#include <QAction>

namespace analyzer {

AnalysisActions::AnalysisActions(const AnalysisContext& context, MainWindowHost& host,
                                 MainTableView& table)
    : GraphForm(new TGraphForm(context, &host.Window())), context_(context), host_(host) {
    QObject::connect(&table, &MainTableView::recordActivated, GraphForm,
                     [this](int tableRow) { ShowIndicatorGraph(tableRow); });
}

std::vector<MenuHandler> AnalysisActions::Handlers() {
    return ClickHandlers(*this, {
                                    {"MenuItem60", &AnalysisActions::MenuItem60Click},
                                    {"MenuItem7", &AnalysisActions::MenuItem7Click},
                                    {"MenuItem75", &AnalysisActions::MenuItem75Click},
                                });
}

void AnalysisActions::MenuItem60Click() {
    // The menu toggles its own check mark; the setting follows it.
    context_.settings.FlagVirtualSpeed = host_.Item("MenuItem60")->isChecked();
    context_.op.SetStatus(context_.settings.FlagVirtualSpeed
                              ? QStringLiteral("Расчет виртуальной скорости разрешен")
                              : QStringLiteral("Расчет виртуальной скорости запрещен"));
}

void AnalysisActions::MenuItem7Click() {
    host_.Item("MenuItem60")->setChecked(false);
    context_.settings.FlagVirtualSpeed = false;
    ShowIndicatorGraph(context_.database.SelectedRow);
}

void AnalysisActions::MenuItem75Click() {
    host_.Item("MenuItem60")->setChecked(true);
    context_.settings.FlagVirtualSpeed = true;
    ShowIndicatorGraph(context_.database.SelectedRow);
}

void AnalysisActions::ShowIndicatorGraph(int tableRow) {
    if (tableRow < 0 || tableRow > IndicatorBase::RowCount) {
        return;
    }
    GraphForm->close();
    const IndicatorRecord& record = context_.database.IndicatorBase[tableRow];
    // A pipe graph needs the wall thickness; without it the speed graph is shown.
    if (context_.state.GraphKind == GraphKind::Pipe && record.PipeWall == 0.0) {
        context_.state.GraphKind = GraphKind::Speed;
    }
    GraphForm->BuildIndicatorGraph(record);
}

} // namespace analyzer
