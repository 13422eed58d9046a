#include "report/report_output.h"

#include "report/report_pages.h"
#include "util/atomic_file.h"
#include "util/program_version.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

namespace analyzer {

namespace {

template <typename Paint>
QByteArray PdfBytes(const QString& title, Paint paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout());
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Analyzer ") + ProgramVersion());
        paint(writer);
    }
    return buffer.data();
}

} // namespace

QByteArray DatabaseReportPdf(const DatabaseReport& report, const ReportProgress& progress) {
    return PdfBytes(QStringLiteral("Отчёт по базе данных"),
                    [&](QPdfWriter& writer) { PaintDatabaseReport(writer, report, progress); });
}

QByteArray IndicatorCardsPdf(std::span<const IndicatorCard> cards) {
    const QString title =
        cards.size() == 1 ? cards.front().title : QStringLiteral("Карточки индикаторов");
    return PdfBytes(title, [&](QPdfWriter& writer) { PaintIndicatorCards(writer, cards); });
}

bool WriteReportFile(const QString& path, const QByteArray& pdf, QString* error) {
    if (pdf.isEmpty()) {
        if (error != nullptr) {
            *error = QStringLiteral("отчёт не удалось построить");
        }
        return false;
    }
    return WriteFileAtomically(path, pdf, error);
}

namespace {

QtMessageHandler previousHandler = nullptr;

// The platform's note that it made a runtime folder of its own says nothing to the person who
// asked for a report; everything else goes where it always went.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: "))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

} // namespace

std::unique_ptr<QCoreApplication> MakePaintingApplication(int& argc, char** argv) {
    previousHandler = qInstallMessageHandler(QuietPlatformNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace analyzer
