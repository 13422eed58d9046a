// The fault matrix's rows of the RS485 adapter configuration: its read and its write.
#include "adapter/adapter_configuration.h"
#include "adapter/adapter_view.h"
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "shell/session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace analyzer::reliability {
namespace {

// The RS485 adapter configuration window's read and write. The requests of a read: 60, then
// 69 with sub-functions 7 (connected), 0x21 (firmware), 0x24 (type), 7, 0x21, then before each
// of registers 0 to 13 a probe 60 and sub-function 3. A write: 60, 7, 0x21, 0x24, 60, then
// 60 and sub-function 6 for registers 0, 1, 2 and 13, then 60 and sub-function 3 for each.
const QString AdapterMissing = QStringLiteral("Адаптер не подключен");
const QString OutdatedAnalyzer = QStringLiteral("Операция невозможна! Устаревший тип анализатора.");
// A not-recognised reply to the relay reads as an exception with code 222, which has no text of
// its own.
const QString UnlistedException = QStringLiteral("Номер ошибки не определен.");
const QString Configured = QStringLiteral("Конфигурирование завершено успешно.");
// The settings written; each differs from what the simulated device holds.
const QString WrittenAddress = QStringLiteral("44");
const QString WrittenSpeed = QStringLiteral("57600");
const QString WrittenMode = QStringLiteral("ASCII");

// The window's memo: the lines an operation put there.
struct AdapterLines final : AdapterView {
    void ClearDeviceLines() override { lines.clear(); }
    void AddDeviceLine(const QString& line) override { lines << line; }
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void AdvanceProgress() override {}
    void ShowConfigurationMode(bool) override {}
    QStringList lines;
};

// The device's registers as delivered, before any write.
AdapterRegisters DeliveredRegisters() {
    return sim::AnalyzerDevice().GetAdapterRegisters();
}

void PrepareAdapter(LineRig& rig) {
    AdapterLines lines;
    AdapterConfiguration(rig.session->ForAdapter(), lines).EnterConfigurationMode();
    ASSERT_TRUE(rig.session->adapter.ConfigurationMode);
    rig.Forget();
}

void ReadAdapter(LineRig& rig, QStringList* shownLines = nullptr) {
    AdapterLines lines;
    AdapterConfiguration(rig.session->ForAdapter(), lines).ReadDevice();
    if (shownLines != nullptr) {
        *shownLines = lines.lines;
    }
}

void WriteAdapter(LineRig& rig) {
    AdapterLines lines;
    AdapterConfiguration(rig.session->ForAdapter(), lines)
        .WriteSettings(WrittenAddress, WrittenSpeed, WrittenMode);
}

// A failed read or write ends with its one message; the device keeps its configuration mode,
// and its registers change only by the writes that went out before the fault.
Expectation ExpectAdapter(const Aim& aim, LineFault fault, bool writes) {
    const bool lost = LosesTheReply(fault);
    QString shown = NoLink;
    if (!lost) {
        if (aim.command == Cmd::ReadSoftwareVersion) {
            shown = OutdatedAnalyzer;
        } else if (aim.skip == 0) {
            shown = AdapterMissing; // the connection check reads 222 as "not connected"
        } else {
            shown = UnlistedException;
        }
    }
    Expectation e = Fails({shown});
    // Registers written before the fault: none before the fourth relay of a write.
    const int firstWrite = 3;
    const int written =
        writes && aim.command == Cmd::AdapterRelay ? std::clamp(aim.skip - firstWrite, 0, 4) : 0;
    e.check = [written, fault](LineRig& rig) {
        EXPECT_TRUE(rig.session->adapter.ConfigurationMode);
        const AdapterRegisters now = rig.device.GetAdapterRegisters();
        AdapterRegisters delivered = DeliveredRegisters();
        // The stalled write itself may have been carried out.
        const int mayBeWritten = fault == LineFault::NoReply || fault == LineFault::NotRecognised
                                     ? written
                                     : std::min(written + 1, 4);
        constexpr int order[] = {0, 1, 2, 13};
        for (int i = 0; i < 4; ++i) {
            const size_t index = static_cast<size_t>(order[i]);
            if (i >= mayBeWritten) {
                EXPECT_EQ(now[index], delivered[index]) << "register " << index;
            }
        }
        for (size_t index = 3; index < 13; ++index) {
            EXPECT_EQ(now[index], delivered[index]) << "register " << index;
        }
    };
    return e;
}

} // namespace

std::vector<LineOperation> AdapterOperations() {
    return {
        {"AdapterRead",
         {Cmd::ReadSoftwareVersion,
          Cmd::AdapterRelay,
          {Cmd::AdapterRelay, 2},
          {Cmd::AdapterRelay, 12}},
         PrepareAdapter,
         [](LineRig& rig) { ReadAdapter(rig); },
         [](const Aim& aim, LineFault fault) { return ExpectAdapter(aim, fault, false); },
         true,
         false,
         [](LineRig& rig) {
             QStringList lines;
             ReadAdapter(rig, &lines);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(lines.size(), 7) << qPrintable(lines.join('|'));
         }},
        {"AdapterWrite",
         {Cmd::ReadSoftwareVersion,
          Cmd::AdapterRelay,
          {Cmd::AdapterRelay, 4},
          {Cmd::AdapterRelay, 9}},
         PrepareAdapter,
         WriteAdapter,
         [](const Aim& aim, LineFault fault) { return ExpectAdapter(aim, fault, true); },
         true,
         false,
         [](LineRig& rig) {
             WriteAdapter(rig);
             EXPECT_EQ(rig.Shown(), QStringList{Configured});
             const AdapterRegisters now = rig.device.GetAdapterRegisters();
             EXPECT_EQ(now[0], 44);
             EXPECT_EQ(now[1] * 256 + now[2], 57600);
             EXPECT_EQ(now[13], 0);
         }},
    };
}

} // namespace analyzer::reliability
