/*
 * Connects the corrosion graph commands to the main window and decides whether a graph may open.
 * The two graph items and an activated table line end in ShowIndicatorGraph, which checks the row,
 * reads its record from the database and hands it to the one graph window. The graph items first
 * set the virtual-speed option, which stays that way afterwards.
 */
#include "analysis/analysis_actions.h"

#include "analysis/graph_window.h"
#include "analysis/indicator_graph.h"
#include "app/session.h"
#include "database/main_table_view.h"

#include <QAction>

namespace analyzer {

AnalysisActions::AnalysisActions(Session& session, MainWindowHost& host, MainTableView& table)
    : GraphForm(new TGraphForm(session, &host.Window())), session_(session), host_(host) {
    // GraphForm is the connection's context, so Qt drops the link when that window is destroyed.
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
    session_.settings.FlagVirtualSpeed = host_.Item("MenuItem60")->isChecked();
    session_.op.SetStatus(session_.settings.FlagVirtualSpeed
                              ? QStringLiteral("Расчет виртуальной скорости разрешен")
                              : QStringLiteral("Расчет виртуальной скорости запрещен"));
}

void AnalysisActions::MenuItem7Click() {
    // QAction::setChecked does not emit triggered, so the setting is written here as well.
    host_.Item("MenuItem60")->setChecked(false);
    session_.settings.FlagVirtualSpeed = false;
    ShowIndicatorGraph(session_.database.SelectedRow);
}

void AnalysisActions::MenuItem75Click() {
    host_.Item("MenuItem60")->setChecked(true);
    session_.settings.FlagVirtualSpeed = true;
    ShowIndicatorGraph(session_.database.SelectedRow);
}

void AnalysisActions::ShowIndicatorGraph(int tableRow) {
    if (tableRow < 0 || tableRow > IndicatorBase::RowCount) {
        return;
    }
    GraphForm->close();
    const IndicatorRecord& record = session_.database.IndicatorBase[tableRow];
    // A pipe graph needs the wall thickness; without it the speed graph is shown.
    if (session_.analysis.GraphKind == GraphKind::Pipe && record.PipeWall == 0.0) {
        // This changes the shared state, not a local choice, so later graphs also start as speed
        // graphs until another kind is set.
        session_.analysis.GraphKind = GraphKind::Speed;
    }
    GraphForm->BuildIndicatorGraph(record);
}

} // namespace analyzer
