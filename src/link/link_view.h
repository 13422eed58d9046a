#pragma once

#include "util/colors.h"

#include <QString>

#include <cstdint>

namespace analyzer {

// What the link shows of itself: the main window's port panel (PanelPB1) and the port search
// window TFindPort with its panel. The main window implements it; tests record it.
class LinkView {
public:
    virtual ~LinkView() = default;

    virtual void SetPortCaption(const QString& caption) = 0;
    virtual void SetPortFrameColor(uint32_t color) = 0;
    virtual void RepaintPortPanel() = 0;
    virtual void RepaintMainWindow() = 0;

    // The search window's panel: font and frame in one colour.
    virtual void SetFindPortColor(uint32_t color) = 0;
    virtual void SetFindPortCaption(const QString& caption) = 0;
    virtual void ShowFindPort() = 0;
    virtual void HideFindPort() = 0;
    virtual void RepaintFindPort() = 0;

    // True while an exchange waits for the analyzer: the actions that would start another one
    // are disabled meanwhile.
    virtual void SetExchangeRunning(bool running) = 0;
};

} // namespace analyzer
