#pragma once

#include <QApplication>

class QTranslator;

namespace analyzer {

// The program's caption: the main window's title, and the title of the standard boxes shown before
// it exists or outside it.
QString ProgramCaption();

// The application's name and version. No display name: Qt would append it to every window's
// title, and each window's caption is exactly its own.
void NameTheApplication();

// Qt's own texts (file dialogs, input boxes and their buttons, the context menus of edits) in
// Russian, as every text of the program: Qt's base translation from Qt's translations folder,
// whatever language the desktop speaks. Installed before the first window; the translator
// belongs to the application. Null when the translation is not installed (Qt then speaks
// English, and nothing else changes).
QTranslator* InstallQtRussian();

// The application object. An error that escapes an event handler is shown in a standard error
// box with its text, and the program goes on.
class AnalyzerApplication final : public QApplication {
public:
    // Names the application and installs Qt's Russian.
    AnalyzerApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // With unattended set, errors go to standard error instead of a box.
    void SetUnattended(bool unattended) { unattended_ = unattended; }

private:
    void ReportEscapedError(const QString& text);
    bool unattended_ = false;
};

} // namespace analyzer
