#pragma once

#include "report/report_context.h"
#include "widgets/subsystem_actions.h"

#include <QString>

namespace analyzer {

class TGraphForm;
struct IndicatorRecord;

// The reports' part of the main window: the report of the database from "Файл", the card of an
// indicator from the table's pop-up menu and from the graph window's chart menu. Each opens a
// print preview, from which the report is printed or saved as PDF.
class ReportActions final : public SubsystemActions {
public:
    ReportActions(const ReportContext& context, MainWindowHost& host, TGraphForm& graphForm);

    std::vector<MenuHandler> Handlers() override;

    // MenuItemDatabaseReport "Отчёт по базе данных..."
    void MenuItemDatabaseReportClick();
    // MenuItemIndicatorCard "Карточка индикатора..."
    void MenuItemIndicatorCardClick();
    // The preview of one indicator's card.
    void ShowIndicatorCard(const IndicatorRecord& record);

private:
    QString ProposedPdfPath(const QString& name) const;

    ReportContext context_;
    MainWindowHost& host_;
    TGraphForm& graphForm_;
    mutable QString pdfFolder_; // where the last PDF went; the next one is proposed there
};

} // namespace analyzer
