#pragma once

#include "analysis/analysis_context.h"
#include "widgets/subsystem_actions.h"

namespace analyzer {

class MainTableView;
class TGraphForm;

// The corrosion analysis's part of the main window: the virtual-speed option, the graph items of
// the table's pop-up menu and the graph window, which a double click or Enter on a line opens.
class AnalysisActions final : public SubsystemActions {
public:
    AnalysisActions(const AnalysisContext& context, MainWindowHost& host, MainTableView& table);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem60 "Расчет виртуальной скорости коррозии"
    void MenuItem60Click();
    // MenuItem7 "Показать график с реальным расчетом"
    void MenuItem7Click();
    // MenuItem75 "Показать график с виртуальным расчетом"
    void MenuItem75Click();
    // The graph of a table row (0: an empty line, which shows nothing).
    void ShowIndicatorGraph(int tableRow);

    TGraphForm* GraphForm; // hidden until a graph is asked for

private:
    AnalysisContext context_;
    MainWindowHost& host_;
};

} // namespace analyzer
