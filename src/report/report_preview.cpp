#include "report/report_preview.h"

#include "report/report_output.h"
#include "report/report_pages.h"
#include "util/operator.h"
#include "widgets/save_file_dialog.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QToolBar>

namespace analyzer {

TReportPreview::TReportPreview(QWidget* parent, const QString& caption, PaintPages paint,
                               PdfBytes pdf, QString proposedPdfPath, Operator& op)
    : Dialog(&Printer, parent), paint_(std::move(paint)), pdf_(std::move(pdf)),
      proposedPdfPath_(std::move(proposedPdfPath)), op_(op) {
    Dialog.setObjectName(QStringLiteral("ReportPreview"));
    Dialog.setWindowTitle(caption);
    Dialog.resize(900, 1000);
    Printer.setPageLayout(ReportPageLayout());
    Printer.setDocName(caption);
    QObject::connect(&Dialog, &QPrintPreviewDialog::paintRequested, &Dialog,
                     [this](QPrinter* printer) { paint_(*printer); });

    SaveDialog1 = [this](const QString& proposedPath) {
        return AskSaveFileName(&Dialog, QStringLiteral("Сохранить отчёт в PDF"), proposedPath,
                               QStringLiteral("Документ PDF (*.pdf);;Все файлы (*)"),
                               QStringLiteral("pdf"));
    };
    SavePdfAction = new QAction(QStringLiteral("Сохранить в PDF..."), &Dialog);
    SavePdfAction->setObjectName(QStringLiteral("SavePdfAction"));
    SavePdfAction->setToolTip(QStringLiteral("Сохранить отчёт в файле PDF"));
    QObject::connect(SavePdfAction, &QAction::triggered, &Dialog, [this] { SavePdf(); });
    if (auto* bar = Dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(SavePdfAction);
        if (QWidget* button = bar->widgetForAction(SavePdfAction)) {
            button->setObjectName(QStringLiteral("SavePdfButton"));
        }
    } else {
        Dialog.addAction(SavePdfAction);
    }
}

void TReportPreview::SavePdf() {
    const QString path = SaveDialog1 ? SaveDialog1(proposedPdfPath_) : QString();
    if (path.isEmpty()) {
        return;
    }
    proposedPdfPath_ = path;
    QString error;
    if (!WriteReportFile(path, pdf_(), &error)) {
        op_.StandardError(QStringLiteral("Отчёт не сохранен: ") + error);
        return;
    }
    savedPath_ = path;
    op_.SetStatus(QStringLiteral("Отчёт сохранен в файле ") + QFileInfo(path).fileName());
}

} // namespace analyzer
