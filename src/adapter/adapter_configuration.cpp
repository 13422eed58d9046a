#include "adapter/adapter_configuration.h"

#include "adapter/adapter_context.h"
#include "adapter/adapter_state.h"
#include "adapter/adapter_view.h"
#include "link/analyzer_link.h"
#include "link/protocol_adapter.h"
#include "link/protocol_identity.h"
#include "link/protocol_programming.h"
#include "util/operator.h"

namespace analyzer {

namespace {

constexpr char OutdatedAnalyzerText[] = "Операция невозможна! Устаревший тип анализатора.";
constexpr char SetConfigurationModeText[] = "Установите режим конфигурирования!";
constexpr char ConnectedText[] = "Адаптер подключен";
constexpr char NotConnectedText[] = "Адаптер не подключен";
constexpr char ModeOnText[] = "Режим конфигурирования ПКТ-485А разрешен";
constexpr char ModeOffText[] = "Режим конфигурирования ПКТ-485А отменен";
constexpr char WrittenText[] = "Конфигурирование завершено успешно.";
constexpr char WriteFailedText[] = "Ошибка конфигурирования.";

// The register loop of a read: registers 0 to 13 on a bar of 13 steps.
constexpr int ReadProgressMax = 13;
// Four writes and four reads back.
constexpr int WriteProgressMax = 8;

QString OldFirmwareText(uint32_t firmware) {
    return QStringLiteral("Версия ПО подключенного ПКТ-485А[") + AdapterFirmwareText(firmware) +
           QStringLiteral("]$не поддерживает выполнение требуемых операций.");
}

} // namespace

AdapterConfiguration::AdapterConfiguration(const AdapterContext& context, AdapterView& view)
    : context_(context), view_(view) {}

void AdapterConfiguration::Message(const char* text, DialogType type) {
    context_.op.MessageDialog(QString(), QString::fromUtf8(text), type, DialogButtons::Ok);
}

AdapterConfiguration::AnalyzerKind AdapterConfiguration::ProbeAnalyzer() {
    const auto version = ReadSoftwareVersion(context_.link);
    if (!version.ok()) {
        context_.link.ShowLinkError();
        return AnalyzerKind::Failed;
    }
    return version.recognised ? AnalyzerKind::Current : AnalyzerKind::Outdated;
}

bool AdapterConfiguration::AnalyzerKnowsAdapters() {
    switch (ProbeAnalyzer()) {
    case AnalyzerKind::Current:
        return true;
    case AnalyzerKind::Outdated:
        Message(OutdatedAnalyzerText, DialogType::Warning);
        return false;
    case AnalyzerKind::Failed:
        // The link failure has been shown; calling the analyzer outdated as well would mislead.
        return false;
    }
    return false;
}

bool AdapterConfiguration::Accepted(const Answer<AdapterReply>& reply) {
    AnalyzerLink& link = context_.link;
    if (!reply.ok()) {
        link.ShowLinkError();
        return false;
    }
    if (reply.value.IsException()) {
        link.SetLinkError(AdapterExceptionLinkError(reply.value.ExceptionCode()));
        link.ShowLinkError();
        return false;
    }
    return true;
}

void AdapterConfiguration::EnterConfigurationMode() {
    SwitchConfigurationMode(true);
}

void AdapterConfiguration::LeaveConfigurationMode() {
    SwitchConfigurationMode(false);
}

void AdapterConfiguration::SwitchConfigurationMode(bool on) {
    AnalyzerLink& link = context_.link;
    // The analyzer relays to the device only outside its indicator-programming mode.
    if (!SetIndicatorProgrammingMode(link, false).ok()) {
        link.ShowLinkError();
        return;
    }
    if (!AnalyzerKnowsAdapters()) {
        return;
    }
    const auto reply = on ? EnterAdapterConfiguration(link) : LeaveAdapterConfiguration(link);
    // A device that did not switch keeps the window's record as it was.
    if (!Accepted(reply)) {
        return;
    }
    context_.state.ConfigurationMode = on;
    view_.ShowConfigurationMode(on);
    Message(on ? ModeOnText : ModeOffText, DialogType::Information);
}

bool AdapterConfiguration::CheckConnection(bool reportConnected, bool reportMissing) {
    if (!AnalyzerKnowsAdapters()) {
        return false;
    }
    if (!context_.state.ConfigurationMode) {
        Message(SetConfigurationModeText, DialogType::Warning);
        return false;
    }
    const auto reply = AskAdapterConnected(context_.link);
    if (!reply.ok()) {
        context_.link.ShowLinkError();
        return false;
    }
    const bool connected = reply.value.byte3 == 0;
    if (connected && reportConnected) {
        Message(ConnectedText, DialogType::Information);
    } else if (!connected && reportMissing) {
        Message(NotConnectedText, DialogType::Warning);
    }
    return connected;
}

bool AdapterConfiguration::CheckFirmware() {
    const auto reply = ReadAdapterFirmware(context_.link);
    if (!Accepted(reply)) {
        return false;
    }
    const uint32_t firmware = reply.value.Number24();
    if (firmware == 0) {
        // The analyzer found no device to ask.
        Message(NotConnectedText, DialogType::Warning);
        return false;
    }
    if (firmware < FirstConfigurableFirmware) {
        context_.op.MessageDialog(QString(), OldFirmwareText(firmware), DialogType::Warning,
                                  DialogButtons::Ok);
        return false;
    }
    context_.state.FirmwareVersion = firmware;
    return true;
}

bool AdapterConfiguration::ShowDeviceType() {
    const auto reply = ReadAdapterType(context_.link);
    if (!Accepted(reply)) {
        return false;
    }
    view_.AddDeviceLine(AdapterDeviceLine(reply.value.byte3));
    return true;
}

std::optional<uint8_t> AdapterConfiguration::ReadRegister(int index) {
    if (ProbeAnalyzer() != AnalyzerKind::Current) {
        return std::nullopt;
    }
    const uint8_t number = RegisterNumberOnWire(index, context_.state.FirmwareVersion);
    const auto reply = ReadAdapterRegister(context_.link, number);
    // An exception's code is no register value.
    if (!Accepted(reply)) {
        return std::nullopt;
    }
    return reply.value.byte3;
}

bool AdapterConfiguration::WriteRegister(int index, uint8_t value) {
    if (ProbeAnalyzer() != AnalyzerKind::Current) {
        return false;
    }
    const uint8_t number = RegisterNumberOnWire(index, context_.state.FirmwareVersion);
    // A refused write shows in the read-back that follows.
    if (!WriteAdapterRegister(context_.link, number, value).ok()) {
        context_.link.ShowLinkError();
        return false;
    }
    return true;
}

// Old lines are cleared only after the first checks pass, so a missing device leaves the previous
// information on view. The second round of checks notices a device lost during the type query.
void AdapterConfiguration::ReadDevice() {
    if (!CheckConnection(false, true) || !CheckFirmware()) {
        return;
    }
    view_.ClearDeviceLines();
    if (!ShowDeviceType()) {
        return;
    }
    if (!CheckConnection(false, true) || !CheckFirmware()) {
        return;
    }
    view_.SetProgressMax(ReadProgressMax);
    view_.SetProgressPosition(0);
    if (ProbeAnalyzer() != AnalyzerKind::Current) {
        return;
    }
    AdapterRegisters registers{};
    // The registers are collected in full before a line is added, so a failure on the way leaves
    // only the device type in the window. The bar is full after index 12; the step after index 13
    // asks for one more than the maximum, and TConfig holds it there.
    for (int index = 0; index < AdapterRegisterCount; ++index) {
        const auto value = ReadRegister(index);
        if (!value) {
            return;
        }
        registers[static_cast<size_t>(index)] = *value;
        view_.AdvanceProgress();
    }
    view_.SetProgressPosition(0);
    for (const QString& line : AdapterInfoLines(registers)) {
        view_.AddDeviceLine(line);
    }
}

void AdapterConfiguration::WriteSettings(const QString& address, const QString& speed,
                                         const QString& mode) {
    // The entries are checked first, so a typing slip sends nothing at all.
    const ParsedAdapterSettings parsed = ParseAdapterSettings(address, speed, mode);
    if (!parsed.settings) {
        context_.op.MessageDialog(QString(), parsed.error, DialogType::Error, DialogButtons::Ok);
        return;
    }
    if (!CheckConnection(false, true) || !CheckFirmware()) {
        return;
    }
    view_.ClearDeviceLines();
    if (!ShowDeviceType()) {
        return;
    }
    if (!AnalyzerKnowsAdapters()) {
        view_.SetProgressPosition(0);
        return;
    }
    view_.SetProgressMax(WriteProgressMax);
    view_.SetProgressPosition(0);

    const auto written = SettingsRegisters(*parsed.settings);
    for (const RegisterValue& r : written) {
        if (!WriteRegister(r.index, r.value)) {
            return;
        }
        view_.AdvanceProgress();
    }
    bool same = true;
    for (const RegisterValue& r : written) {
        const auto value = ReadRegister(r.index);
        if (!value) {
            return;
        }
        same = same && *value == r.value;
        view_.AdvanceProgress();
    }
    if (same) {
        Message(WrittenText, DialogType::Information);
    } else {
        Message(WriteFailedText, DialogType::Error);
    }
    view_.SetProgressPosition(0);
}

} // namespace analyzer
