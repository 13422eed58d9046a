#pragma once

#include <QString>

class QWidget;

namespace analyzer {

// Asks where to save a file: Qt's own dialog, never the desktop's, so that it speaks the
// program's Russian (Qt's translation) whatever the desktop runs. The chosen path, or empty when
// the person cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                        const QString& filter, const QString& defaultSuffix);
// Asks for an existing file to open, in the same dialog, starting in the folder given.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter);

} // namespace analyzer
