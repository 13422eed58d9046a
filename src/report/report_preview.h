#pragma once

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

#include <functional>

class QAction;
class QPagedPaintDevice;

namespace analyzer {

class Operator;

// The print preview of a report: its pages as they will be printed, Qt's own printing from its
// tool bar, and saving as a PDF file.
class TReportPreview final {
public:
    using PaintPages = std::function<void(QPagedPaintDevice& device)>;
    using PdfBytes = std::function<QByteArray()>;

    // caption is the window's whole title; proposedPdfPath the file the save dialog offers.
    TReportPreview(QWidget* parent, const QString& caption, PaintPages paint, PdfBytes pdf,
                   QString proposedPdfPath, Operator& op);
    TReportPreview(const TReportPreview&) = delete;
    TReportPreview& operator=(const TReportPreview&) = delete;

    // Shows the preview until the person closes it.
    int exec() { return Dialog.exec(); }

    QPrinter Printer{QPrinter::HighResolution}; // made before the dialog, which shows it
    QPrintPreviewDialog Dialog;

    // The save dialog: proposed path in, chosen path out (empty: cancelled).
    std::function<QString(const QString& proposedPath)> SaveDialog1;

    // "Сохранить в PDF..." on the preview's tool bar.
    QAction* SavePdfAction = nullptr;
    // Asks for the file and writes the report into it whole.
    void SavePdf();
    // Where the last PDF went; empty when none was saved.
    QString SavedPath() const { return savedPath_; }

private:
    PaintPages paint_;
    PdfBytes pdf_;
    QString proposedPdfPath_;
    QString savedPath_;
    Operator& op_;
};

} // namespace analyzer
