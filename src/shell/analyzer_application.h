#pragma once

#include <QApplication>

namespace analyzer {

// The program's caption: the main window's title, and the title of the standard boxes shown before
// it exists or outside it.
QString ProgramCaption();

// The application's name and version. No display name: Qt would append it to every window's
// title, and each window's caption is exactly its own.
void NameTheApplication();

// The application object. An error that escapes an event handler is shown in a standard error
// box with its text, and the program goes on.
class AnalyzerApplication final : public QApplication {
public:
    AnalyzerApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // With unattended set, errors go to standard error instead of a box.
    void SetUnattended(bool unattended) { unattended_ = unattended; }

private:
    void ReportEscapedError(const QString& text);
    bool unattended_ = false;
};

} // namespace analyzer
