#include "shell/analyzer_application.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace analyzer {

AnalyzerApplication::AnalyzerApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool AnalyzerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportEscapedError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportEscapedError(QStringLiteral("Неизвестная ошибка."));
    }
    return false;
}

void AnalyzerApplication::ReportEscapedError(const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    if (!unattended_) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
    }
}

} // namespace analyzer
