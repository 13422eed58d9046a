/*
 * Opens the corrosion graph of an indicator, either from the two graph items or when a table row
 * is activated. The paths meet in ShowIndicatorGraph, which settles the kind of graph and hands
 * the record to the graph window. The graph items first force the virtual speed setting on or off,
 * while row activation takes it as it stands.
 */
#include "shell/main_window.h"

#include "analysis/graph_window.h"
#include "analysis/indicator_graph.h"
#include "database/main_table_view.h"

#include <QAction>

namespace analyzer {

// The corrosion graphs of the selected indicator.
void TMain::SetupAnalysis() {
    // Created before the connections, because their handlers use GraphForm without checking it.
    GraphForm = new TGraphForm(session_, this);
    const auto wire = [this](QAction* item, void (TMain::*handler)()) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, handler);
    };
    wire(MenuItem60, &TMain::MenuItem60Click);
    wire(MenuItem7, &TMain::MenuItem7Click);
    wire(MenuItem75, &TMain::MenuItem75Click);
    connect(StringGrid1, &MainTableView::recordActivated, this,
            [this](int tableRow) { ShowIndicatorGraph(tableRow); });
}

void TMain::MenuItem60Click() {
    // The menu toggles its own check mark; the setting follows it.
    session_.settings.FlagVirtualSpeed = MenuItem60->isChecked();
    SetStatus(session_.settings.FlagVirtualSpeed
                  ? QStringLiteral("Расчет виртуальной скорости разрешен")
                  : QStringLiteral("Расчет виртуальной скорости запрещен"));
}

void TMain::MenuItem7Click() {
    // setChecked() does not emit triggered, so MenuItem60Click does not run and the setting has to
    // be changed by hand as well.
    MenuItem60->setChecked(false);
    session_.settings.FlagVirtualSpeed = false;
    ShowIndicatorGraph(session_.database.SelectedRow);
}

void TMain::MenuItem75Click() {
    MenuItem60->setChecked(true);
    session_.settings.FlagVirtualSpeed = true;
    ShowIndicatorGraph(session_.database.SelectedRow);
}

void TMain::ShowIndicatorGraph(int tableRow) {
    if (tableRow < 0 || tableRow > IndicatorBase::RowCount) {
        return;
    }
    GraphForm->close();
    const IndicatorRecord& record = session_.database.IndicatorBase[tableRow];
    // A pipe graph needs the wall thickness; without it the speed graph is shown.
    if (session_.analysis.GraphKind == GraphKind::Pipe && record.PipeWall == 0.0) {
        // The change is made in the session, not for this graph alone: later indicators also get
        // the speed graph, even those with a wall thickness, until the kind is set again.
        session_.analysis.GraphKind = GraphKind::Speed;
    }
    GraphForm->BuildIndicatorGraph(record);
}

} // namespace analyzer
