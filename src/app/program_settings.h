#pragma once

#include "util/colors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace analyzer {

enum class WindowState : int { Normal = 0, Maximized = 1, Minimized = 2 };

// The user's settings, kept in memory and in the settings file (one "KEY=value" line each).
struct ProgramSettings {
    ColorValue FormColor = 8103047;  // FORMCOLOR: main window background
    ColorValue GridColor = 8706451;  // GRIDCOLOR: main table background
    ColorValue FontColor = 1118223;  // FONTCOLOR: main table text
    int32_t ProgressBarColor = 255;  // PROGRESSBARCOLOR: read and written back only
    int32_t WindowStateValue = 0;    // WINDOWSTATE: 0 normal, 1 maximized, 2 minimized
    int32_t WindowTop = 5;           // WINDOWTOP
    int32_t WindowHeight = 640;      // WINDOWHEIGHT
    int32_t WindowWidth = 800;       // WINDOWWIDTH
    int32_t WindowLeft = 5;          // WINDOWLEFT
    ColorValue ColorNorm = 8706451;  // COLORNORM: partial wear
    ColorValue ColorErr = 5859801;   // COLORERR: inconsistent record
    ColorValue ColorBack = 16577999; // COLORBACK: empty row
    ColorValue ColorNew = 9362391;   // COLORNEW: zero wear
    ColorValue ColorAll = 255;       // COLORALL: full wear
    int32_t NextAnalyzerNumber = 0;  // NEXTNUMANAL
    int32_t Port = 0;                // PORT: remembered analyzer port, 0 to 255
    bool FlagVirtualSpeed = false;   // FlagVirtualSpeed
    bool FlagOldConnect = false;     // FlagOldConnect

    // Applies the lines of a settings file over the current values. A line belongs to a key
    // when it contains the key's text; a malformed value leaves its setting unchanged.
    void ApplySettingsText(const QByteArray& text);
    // The 18 lines of the settings file in their fixed order.
    QByteArray SettingsText() const;
};

// Reads the settings file over the defaults; a missing file leaves the defaults. Anything but a
// regular file there (a pipe, a folder) is not read: the defaults stay, and problem (when given)
// gets a message for the user; it stays empty otherwise.
ProgramSettings LoadSettingsFile(const QString& path, QString* problem = nullptr);
// Writes the settings file whole; false with a reason when it could not be written.
bool SaveSettingsFile(const ProgramSettings& settings, const QString& path, QString* error);

} // namespace analyzer
