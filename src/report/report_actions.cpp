#include "report/report_actions.h"

#include "analysis/graph_window.h"
#include "app/program_settings.h"
#include "database/database_state.h"
#include "report/report_content.h"
#include "report/report_context.h"
#include "report/report_output.h"
#include "report/report_pages.h"
#include "report/report_preview.h"
#include "report/report_progress.h"
#include "util/clock.h"
#include "util/operator.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace analyzer {

ReportActions::ReportActions(const ReportContext& context, MainWindowHost& host,
                             TGraphForm& graphForm)
    : context_(context), host_(host), graphForm_(graphForm) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    pdfFolder_ = QDir(documents).exists() ? documents : QDir::homePath();
    QObject::connect(&graphForm_, &TGraphForm::IndicatorCardRequested, &graphForm_,
                     [this] { ShowIndicatorCard(graphForm_.ShownRecord()); });
}

std::vector<MenuHandler> ReportActions::Handlers() {
    return ClickHandlers(
        *this, {
                   {"MenuItemDatabaseReport", &ReportActions::MenuItemDatabaseReportClick},
                   {"MenuItemIndicatorCard", &ReportActions::MenuItemIndicatorCardClick},
               });
}

QString ReportActions::ProposedPdfPath(const QString& name) const {
    return QDir(pdfFolder_).filePath(name);
}

void ReportActions::MenuItemDatabaseReportClick() {
    const ReportOptions options{context_.clock.localDate(), context_.settings.FlagVirtualSpeed};
    DatabaseReport report;
    {
        OperatorReportProgress progress(context_.op, context_.clock, 1);
        report = BuildDatabaseReport(context_.database.IndicatorBase, context_.settings, options,
                                     context_.databasePath, progress.Part(0));
    }
    if (context_.database.UnsavedAnalyzerData) {
        report.databaseNote =
            QStringLiteral("В таблице есть данные анализатора, не сохраненные в файле.");
    }
    const QString fileName = QStringLiteral("Отчет_по_базе_данных_") +
                             report.date.toString(QStringLiteral("yyyy-MM-dd")) +
                             QStringLiteral(".pdf");
    TReportPreview preview(
        &host_.Window(), QStringLiteral("Отчёт по базе данных"),
        [this, &report](QPagedPaintDevice& device) {
            OperatorReportProgress progress(context_.op, context_.clock, 1);
            PaintDatabaseReport(device, report, progress.Part(0));
        },
        [this, &report] {
            OperatorReportProgress progress(context_.op, context_.clock, 1);
            return DatabaseReportPdf(report, progress.Part(0));
        },
        ProposedPdfPath(fileName), context_.op);
    preview.exec();
    if (!preview.SavedPath().isEmpty()) {
        pdfFolder_ = QFileInfo(preview.SavedPath()).absolutePath();
    }
}

void ReportActions::MenuItemIndicatorCardClick() {
    const int row = context_.database.SelectedRow;
    if (row < 1 || row > IndicatorBase::RowCount) {
        return;
    }
    ShowIndicatorCard(context_.database.IndicatorBase[row]);
}

void ReportActions::ShowIndicatorCard(const IndicatorRecord& record) {
    if (record.IdNumber == 0) {
        return; // an empty line: nothing to describe
    }
    const ReportOptions options{context_.clock.localDate(), context_.settings.FlagVirtualSpeed};
    const std::vector<IndicatorCard> cards{BuildIndicatorCard(record, options)};
    const QString fileName =
        QStringLiteral("Карточка_ИКП_") + QString::number(record.IdNumber) + QStringLiteral(".pdf");
    QWidget* parent = graphForm_.isVisible() ? static_cast<QWidget*>(&graphForm_) : &host_.Window();
    TReportPreview preview(
        parent, cards.front().title,
        [&cards](QPagedPaintDevice& device) { PaintIndicatorCards(device, cards); },
        [&cards] { return IndicatorCardsPdf(cards); }, ProposedPdfPath(fileName), context_.op);
    preview.exec();
    if (!preview.SavedPath().isEmpty()) {
        pdfFolder_ = QFileInfo(preview.SavedPath()).absolutePath();
    }
}

} // namespace analyzer
