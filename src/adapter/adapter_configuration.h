#pragma once

#include "adapter/adapter_context.h"
#include "adapter/adapter_registers.h"
#include "link/protocol.h"
#include "util/operator.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace analyzer {

class AdapterView;

// The configuration window's operations on the RS485 interface device: switching its
// configuration mode, the connection check, reading it and writing its settings. Every message
// goes to the operator; failures end the operation, shown once.
class AdapterConfiguration {
public:
    AdapterConfiguration(const AdapterContext& context, AdapterView& view);

    // LumColorPanel1 "Разрешить" and LumColorPanel2 "Запретить".
    void EnterConfigurationMode();
    void LeaveConfigurationMode();
    // LumColorPanel4 "Проверить" tells both outcomes; Read and Write only a missing device.
    // True when a device is connected.
    bool CheckConnection(bool reportConnected, bool reportMissing);
    // LumColorPanel5 "Считать": the device's type and registers as information lines.
    void ReadDevice();
    // LumColorPanel7 "Записать": the entries' address, speed and mode, then a read-back.
    void WriteSettings(const QString& address, const QString& speed, const QString& mode);

private:
    enum class AnalyzerKind { Current, Outdated, Failed };
    // The outdated-analyzer test: an analyzer that does not know command 60 cannot relay.
    AnalyzerKind ProbeAnalyzer();
    bool AnalyzerKnowsAdapters();
    void SwitchConfigurationMode(bool on);
    bool CheckFirmware();
    bool ShowDeviceType();
    std::optional<uint8_t> ReadRegister(int index);
    bool WriteRegister(int index, uint8_t value);
    // Shows a link failure or the device's exception; true when the reply is a good one.
    bool Accepted(const Answer<AdapterReply>& reply);
    void Message(const char* text, DialogType type);

    AdapterContext context_;
    AdapterView& view_;
};

} // namespace analyzer
