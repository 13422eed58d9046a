#include "shell/analyzer_application.h"

#include "util/program_version.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace analyzer {

QString ProgramCaption() {
    return QStringLiteral("Корвален 12.05.17");
}

void NameTheApplication() {
    QApplication::setApplicationName(QStringLiteral("Analyzer"));
    QApplication::setApplicationVersion(ProgramVersion());
}

QTranslator* InstallQtRussian() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

AnalyzerApplication::AnalyzerApplication(int& argc, char** argv) : QApplication(argc, argv) {
    NameTheApplication();
    InstallQtRussian();
}

bool AnalyzerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportEscapedError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportEscapedError(QStringLiteral("Неизвестная ошибка."));
    }
    // Reached only after an exception; Qt is told that the event was not handled.
    return false;
}

void AnalyzerApplication::ReportEscapedError(const QString& text) {
    // Written before the box opens and in both modes, so the text is not lost.
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    if (!unattended_) {
        QMessageBox::critical(activeWindow(), ProgramCaption(), text);
    }
}

} // namespace analyzer
