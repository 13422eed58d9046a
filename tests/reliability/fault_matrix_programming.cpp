// The fault matrix's rows of indicator programming: a new indicator programmed through the
// analyzer's transfer buffer and verified, and the reset wizard's clearing of an indicator.
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "programming/indicator_image.h"
#include "programming/indicator_programming.h"
#include "programming/programming_entries.h"
#include "programming/reset_wizard.h"
#include "shell/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <variant>

namespace analyzer::reliability {
namespace {

const QString Programmed = QStringLiteral("Завершено успешно");
const QString ResetDone = QStringLiteral("Завершено");
const QDate Today(2024, 3, 5);

// The programming window's panels: nothing of them is checked here.
struct QuietProgrammingView final : ProgrammingView {
    void SetRunStatus(const QString&) override {}
    void SetRunStatusColor(ColorValue) override {}
    void SetIndicatorType(const QString&) override {}
    void ShowRunProgress(bool) override {}
    void SetRunProgress(int) override {}
    void AdvanceRunProgress() override {}
    void RepaintWindow() override {}
};

// The wizard's status panel: its last text.
QString& WizardStatus() {
    static QString status;
    return status;
}
struct QuietWizardView final : ResetWizardView {
    void SetActionStatus(const QString& text) override { WizardStatus() = text; }
    void RepaintActionStatus() override {}
    void SetActionProgressMax(int) override {}
    void SetActionProgress(int) override {}
    void AdvanceActionProgress() override {}
};

ProgrammingEntries NewIndicator() {
    ProgrammingEntries entries;
    entries.elementCount = QStringLiteral("9");
    entries.elementThickness = QStringLiteral("100");
    entries.indicatorNumber = QStringLiteral("12345");
    entries.firstThickness = QStringLiteral("200");
    entries.monolith = true;
    return entries;
}

sim::IndicatorMemory NewImage() {
    const auto identity = ReadProgrammingEntries(NewIndicator());
    const IndicatorImage image = FormIndicatorImage(std::get<IndicatorIdentity>(identity), Today);
    sim::IndicatorMemory memory{};
    std::copy(image.begin(), image.end(), memory.begin());
    return memory;
}

// The indicator's memory before: number 54321 with a field record, no element corroded.
sim::IndicatorMemory EarlierIndicator() {
    sim::IndicatorMemory memory{};
    memory[0] = 24; // the initialisation date, without activation dates
    memory[1] = 2;
    memory[2] = 1;
    const uint8_t identity[] = {0, 0xD4, 0x31, 9, 0, 100, 24, 3, 5, 0, 200, 0, 100};
    std::copy(std::begin(identity), std::end(identity),
              memory.begin() + IndicatorLayout::FieldRecordEnd);
    return memory;
}

// The earlier indicator with its field record cleared, as a reset leaves it.
sim::IndicatorMemory ClearedIndicator() {
    sim::IndicatorMemory memory = EarlierIndicator();
    std::fill(memory.begin(), memory.begin() + IndicatorLayout::FieldRecordEnd, 0);
    return memory;
}

// The indicator plugged in, the analyzer in its programming mode.
void PrepareIndicator(LineRig& rig) {
    rig.clock.date = Today;
    rig.device.SetIndicatorConnected(true);
    rig.device.SetIndicatorMemory(EarlierIndicator());
    SwitchIndicatorProgrammingMode(rig.session->ForProgramming(), true);
    ASSERT_TRUE(rig.device.ProgrammingMode());
    rig.Forget();
}

ProgrammingResult& LastResult() {
    static ProgrammingResult result = ProgrammingResult::Stopped;
    return result;
}

void Program(LineRig& rig) {
    QuietProgrammingView view;
    LastResult() = ProgramIndicator(rig.session->ForProgramming(), view, NewIndicator());
}

// A lost reply stops the run with its message, and a run stopped before the write into the
// indicator (37) leaves the indicator as it was. Not every reply is checked for recognition (a
// not-recognised store or read-back shows as differing bytes), so there the rule is the one that
// matters: "Завершено успешно" only when the indicator holds the new image, a message otherwise.
Expectation ExpectProgramming(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    Expectation e = Fails({NoLink});
    e.shownByCheck = !lost;
    const bool beforeWrite = aim.command == Cmd::IndicatorConnected ||
                             aim.command == Cmd::ReadIndicatorType ||
                             aim.command == Cmd::StoreTransferByte ||
                             (aim.command == Cmd::WriteIndicator && fault == LineFault::NoReply);
    e.check = [beforeWrite, lost](LineRig& rig) {
        if (lost) {
            EXPECT_EQ(LastResult(), ProgrammingResult::Stopped);
            if (beforeWrite) {
                EXPECT_EQ(rig.device.GetIndicatorMemory(), EarlierIndicator());
            }
        } else if (LastResult() == ProgrammingResult::Verified) {
            EXPECT_EQ(rig.Shown(), QStringList{Programmed});
            EXPECT_EQ(rig.device.GetIndicatorMemory(), NewImage());
        } else {
            EXPECT_FALSE(rig.Shown().isEmpty());
            EXPECT_FALSE(rig.Shown().contains(Programmed));
        }
    };
    return e;
}

// The reset wizard's step 3: the indicator read into the buffer, its field record cleared, and
// written back.
void ResetStep3(LineRig& rig) {
    QuietWizardView view;
    ResetWizardState state;
    state.step = 3;
    WizardStatus().clear();
    RunResetStep(rig.session->ForProgramming(), view, state);
}

// A newer analyzer (the simulator's): 41 and 23 read the indicator, 49 tells the command set,
// 48 fills the buffer, 49 checks it, 54 writes the indicator, 59 reads it back. A lost reply
// stops the step with its message; before the write (54) the indicator keeps its memory. A
// not-recognised reply is judged as in programming: the step ends "Завершено" only when the
// indicator holds its cleared memory, and tells the person otherwise.
Expectation ExpectReset(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    if (!lost && aim.command == Cmd::ReadIndicator) {
        // The buffer would hold another indicator's memory: the step stops before writing it.
        Expectation e = Fails({NotKnown});
        e.check = [](LineRig& rig) {
            EXPECT_NE(WizardStatus(), ResetDone);
            EXPECT_EQ(rig.device.GetIndicatorMemory(), EarlierIndicator());
        };
        return e;
    }
    Expectation e = Fails({NoLink});
    e.shownByCheck = !lost;
    const bool beforeWrite =
        aim.command != Cmd::WriteIndicatorNew && aim.command != Cmd::ReadIndicatorByteNew;
    e.check = [beforeWrite, lost](LineRig& rig) {
        const bool finished = WizardStatus() == ResetDone;
        if (lost) {
            EXPECT_FALSE(finished);
            if (beforeWrite) {
                EXPECT_EQ(rig.device.GetIndicatorMemory(), EarlierIndicator());
            }
        } else if (finished) {
            EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
            EXPECT_EQ(rig.device.GetIndicatorMemory(), ClearedIndicator());
        } else {
            EXPECT_FALSE(rig.Shown().isEmpty());
        }
    };
    return e;
}

} // namespace

std::vector<LineOperation> ProgrammingOperations() {
    return {
        {"ProgramIndicator",
         {Cmd::IndicatorConnected,
          Cmd::ReadIndicatorType,
          {Cmd::StoreTransferByte, 30},
          Cmd::WriteIndicator,
          Cmd::ReadIndicator,
          {Cmd::ReadTransferByte, 10}},
         PrepareIndicator,
         Program,
         ExpectProgramming,
         true,
         false,
         [](LineRig& rig) {
             Program(rig);
             EXPECT_EQ(rig.Shown(), QStringList{Programmed});
             EXPECT_EQ(LastResult(), ProgrammingResult::Verified);
             EXPECT_EQ(rig.device.GetIndicatorMemory(), NewImage());
         }},
        {"ResetIndicatorStep3",
         {Cmd::ReadIndicator,
          {Cmd::ReadTransferByte, 10},
          Cmd::ReadTransferByteNew,
          {Cmd::StoreTransferByteNew, 10},
          Cmd::WriteIndicatorNew,
          {Cmd::ReadIndicatorByteNew, 10}},
         PrepareIndicator,
         ResetStep3,
         ExpectReset,
         true,
         false,
         [](LineRig& rig) {
             rig.device.SetIndicatorMemory(EarlierIndicator());
             ResetStep3(rig);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(WizardStatus(), ResetDone);
             EXPECT_EQ(rig.device.GetIndicatorMemory(), ClearedIndicator());
         }},
    };
}

} // namespace analyzer::reliability
