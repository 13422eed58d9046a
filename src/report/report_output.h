#pragma once

// Report files without a window: what analyzer-cli and the windows share. Declared with Qt
// Core types only, so that the command line needs no Gui header.

#include "report/report_content.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>
#include <span>

namespace analyzer {

// The report of a database as PDF bytes: A4, fonts embedded, texts searchable.
QByteArray DatabaseReportPdf(const DatabaseReport& report, const ReportProgress& progress = {});
// The cards of indicators as PDF bytes, each from a new page.
QByteArray IndicatorCardsPdf(std::span<const IndicatorCard> cards);

// Writes PDF bytes whole through a temporary file; on failure error holds the reason.
bool WriteReportFile(const QString& path, const QByteArray& pdf, QString* error);

// The application object for a tool that paints reports: fonts need the Gui module. Without a
// display it paints offscreen.
std::unique_ptr<QCoreApplication> MakePaintingApplication(int& argc, char** argv);

} // namespace analyzer
