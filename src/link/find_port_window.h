#pragma once

#include "util/colors.h"

#include <QWidget>

namespace analyzer {

class TPanelPB;

// The small window that shows the port search: which port is being tried, and the analyzer
// found. Shown without blocking while the search runs.
class TFindPort : public QWidget {
    Q_OBJECT

public:
    explicit TFindPort(QWidget* parent = nullptr);

    // Font and frame of the panel in one colour.
    void SetPanelColor(ColorValue color);
    void SetPanelCaption(const QString& caption);
    // Shows the window now, even while the caller keeps the event loop waiting.
    void ShowNow();
    void RepaintNow();

    TPanelPB* PanelPB1;
};

} // namespace analyzer
