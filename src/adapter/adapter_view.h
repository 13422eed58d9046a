#pragma once

#include <QString>

namespace analyzer {

// What the adapter operations show in the configuration window: the device's information
// lines, the window's own progress bar and its colour for the configuration mode.
class AdapterView {
public:
    virtual ~AdapterView() = default;

    virtual void ClearDeviceLines() = 0;
    virtual void AddDeviceLine(const QString& line) = 0;
    virtual void SetProgressMax(int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void AdvanceProgress() = 0;
    virtual void ShowConfigurationMode(bool on) = 0;
};

} // namespace analyzer
