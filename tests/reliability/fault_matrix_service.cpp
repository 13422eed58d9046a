// The fault matrix's rows of the analyzer's service functions: the service information and the
// settings commands that read and set the analyzer's values and modes.
#include "app/session.h"
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "service/service_info.h"
#include "service/settings_commands.h"

#include <gtest/gtest.h>

namespace analyzer::reliability {
namespace {

// A lost reply is told as the link's failure. The reads take a not-recognised reply as the
// value it spells (222, 222, 222), as described, and a set command insists on recognition; no
// text is required of them here. For every cell: nothing left pending, and the same session
// works once the analyzer is healthy.
Expectation ExpectService(const Aim&, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    Expectation e = Fails({});
    e.shownByCheck = true;
    e.check = [lost](LineRig& rig) {
        if (lost) {
            EXPECT_TRUE(rig.Shown().contains(NoLink)) << qPrintable(rig.Shown().join('|'));
        }
    };
    return e;
}

bool& ServiceRead() {
    static bool read = false;
    return read;
}

void ReadService(LineRig& rig) {
    ServiceList list;
    ServiceRead() = ReadServiceInformation(*rig.session, list);
}

} // namespace

std::vector<LineOperation> ServiceOperations() {
    return {
        {"ServiceInformation",
         {Cmd::ReadSoftwareVersion, Cmd::ReadSerialNumber, Cmd::ReadReferenceVoltage,
          Cmd::ReadClockTime, Cmd::ReadActivityFlags},
         [](LineRig& rig) { rig.device.FillSample(20, 7); },
         ReadService,
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             ReadService(rig);
             EXPECT_TRUE(ServiceRead());
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
         }},
        {"ReferenceVoltage",
         {Cmd::ReadReferenceVoltage},
         nullptr,
         [](LineRig& rig) { ShowReferenceVoltage(*rig.session); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             ShowReferenceVoltage(*rig.session);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
         }},
        {"ClockCorrection",
         {Cmd::ReadOscillator, Cmd::ReadClockCorrection},
         nullptr,
         [](LineRig& rig) { ShowClockCorrection(*rig.session); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             ShowClockCorrection(*rig.session);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
         }},
        {"VirtualSpeedMode",
         {Cmd::SetVirtualSpeed},
         nullptr,
         [](LineRig& rig) { SetVirtualSpeedMode(*rig.session, true); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             SetVirtualSpeedMode(*rig.session, true);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(rig.op.statuses.last(), QStringLiteral("Установлен"));
         }},
    };
}

} // namespace analyzer::reliability
