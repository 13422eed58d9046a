// The fault matrix's rows of the analyzer's service functions: the service information, the
// settings commands that read and set the analyzer's values and modes, the factory set-up and
// clearing the memory.
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_memory.h"
#include "service/factory_setup.h"
#include "service/memory_clear.h"
#include "service/service_info.h"
#include "service/settings_commands.h"
#include "shell/session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace analyzer::reliability {
namespace {

// A lost reply is told as the link's failure. The reads take a not-recognised reply as the
// value it spells (222, 222, 222), and a set command insists on recognition; no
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
    ServiceRead() = ReadServiceInformation(rig.session->ForService(), list);
}

// What the set commands write: each differs from what the analyzer held before.
constexpr uint32_t TypedSerial = 70000;
constexpr uint32_t AnalyzerSerial = 100123; // what the rest of the matrix expects to read
constexpr uint32_t TypedReference = 5100;
constexpr uint32_t TypedHundredthsHz = 3277000; // 32770 Hz
constexpr int16_t TypedCorrection = 5273;
const QDateTime ComputerTime(QDate(2031, 5, 6), QTime(10, 20, 30));

uint32_t Held(const LineRig& rig, int address, int bytes) {
    const auto memory = rig.device.Memory();
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | memory[static_cast<size_t>(address + i)];
    }
    return value;
}

bool HoldsClock(const LineRig& rig) {
    const QDateTime held = rig.device.ClockTime();
    return held.date() == ComputerTime.date() &&
           std::abs(held.time().secsTo(ComputerTime.time())) < 60;
}

bool HoldsCorrection(const LineRig& rig) {
    return Held(rig, MemoryAddress::OscillatorFrequency, 3) == TypedHundredthsHz &&
           static_cast<int16_t>(Held(rig, MemoryAddress::ClockCorrection, 2)) == TypedCorrection;
}

bool StatusTold(const LineRig& rig, const QString& success) {
    for (const QString& status : rig.op.statuses) {
        if (status.startsWith(success)) {
            return true;
        }
    }
    return false;
}

// The analyzer's number is what the rest of the matrix reads: a write that went through before
// its reply was lost is undone once its cell has been judged.
void RestoreSerial(LineRig& rig) {
    rig.device.SetSerialNumber(AnalyzerSerial);
}

// A set command: its failure is told (a lost reply as the link's failure, a refused command with
// the standard message), and its success only when the analyzer holds the new value. `judged`
// runs once a run has been checked.
LineOperation SetCommandRow(
    const char* name, std::vector<Aim> aims, std::function<void(LineRig&)> prepare,
    std::function<void(LineRig&)> run, const QString& success,
    std::function<bool(const LineRig&)> holds, bool blanksStatus,
    std::function<void(LineRig&)> judged = [](LineRig&) {}) {
    auto expect = [success, blanksStatus, judged](const Aim&, LineFault fault) {
        const bool lost = LosesTheReply(fault);
        Expectation e = Fails({lost ? NoLink : NotKnown},
                              lost && blanksStatus ? QStringLiteral(" ") : QString());
        e.check = [success, judged](LineRig& rig) {
            EXPECT_FALSE(StatusTold(rig, success)) << "a failure told as success";
            judged(rig);
        };
        return e;
    };
    auto again = [run, success, holds, judged](LineRig& rig) {
        run(rig);
        EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
        EXPECT_TRUE(StatusTold(rig, success)) << qPrintable(rig.op.statuses.join('|'));
        EXPECT_TRUE(holds(rig));
        judged(rig);
    };
    return {name, std::move(aims), std::move(prepare), std::move(run), expect, true, false, again};
}

void WriteNumber(LineRig& rig) {
    rig.session->settings.NextAnalyzerNumber = static_cast<int32_t>(TypedSerial);
    rig.op.type(QString::number(TypedSerial));
    WriteAnalyzerNumber(rig.session->ForService());
    rig.op.forgetUnusedAnswers();
}

// The memory chip's and the modes' delivery state is the opposite of what the set-up sets, so
// that a step left out shows.
void PrepareFactory(LineRig& rig) {
    auto memory = rig.device.Memory();
    memory[MemoryAddress::WriteDelayFlag] = 1;
    memory[MemoryAddress::VirtualSpeedFlag] = 1;
    memory[MemoryAddress::ClockDisplayFlag] = 0;
    rig.device.SetMemory(memory);
    rig.clock.dateTime = ComputerTime;
}

class QuietSetupView final : public FactorySetupView {
public:
    void ShowChipTypeStep(bool) override {}
    void ClearSteps() override {}
    void ShowProgress() override {}
    void TickStep(FactoryStep) override {}
    void RepaintProgress() override {}
    void HideProgress() override {}
    QString ChooseChipType() override { return QStringLiteral("FM24256"); }
};

const QString FactoryDone = QStringLiteral("Установка выходных данных завершена.");

void RunFactory(LineRig& rig) {
    rig.session->settings.NextAnalyzerNumber = static_cast<int32_t>(TypedSerial);
    rig.op.type(QString::number(TypedSerial));
    rig.op.type(QString::number(TypedReference));
    rig.op.type(QStringLiteral("32770"));
    QuietSetupView view;
    RunFactorySetup(rig.session->ForService(), view);
    rig.op.forgetUnusedAnswers();
}

bool HoldsSignature(const LineRig& rig, const std::optional<QString>& version) {
    const auto memory = rig.device.Memory();
    const QByteArray text = SignatureText(version) + '\0';
    return std::equal(text.begin(), text.end(), memory.begin() + SignatureFirst);
}

// Everything the set-up writes; an analyzer taken for one of the old command set gets the short
// signature and no chip type.
bool FactoryHolds(const LineRig& rig, bool newCommandSet = true) {
    const auto memory = rig.device.Memory();
    if (newCommandSet ? memory[MemoryAddress::WriteDelayFlag] != 0
                      : !HoldsSignature(rig, std::nullopt)) {
        return false;
    }
    return (!newCommandSet || HoldsSignature(rig, QStringLiteral("15.03.24"))) &&
           rig.device.SerialNumber() == TypedSerial &&
           Held(rig, MemoryAddress::ReferenceVoltage, 2) == TypedReference &&
           HoldsCorrection(rig) && HoldsClock(rig) &&
           memory[MemoryAddress::VirtualSpeedFlag] == 0 &&
           memory[MemoryAddress::ClockDisplayFlag] == 1;
}

// The set-up reads the values back: a not-recognised read-back is a mismatch.
QString MismatchOf(uint8_t command) {
    switch (command) {
    case Cmd::ReadReferenceVoltage:
        return QStringLiteral("Ошибка опорного напряжения!");
    case Cmd::ReadOscillator:
        return QStringLiteral("Ошибка частоты!");
    case Cmd::ReadClockCorrection:
        return QStringLiteral("Ошибка константы коррекции!");
    default:
        return NotKnown;
    }
}

Expectation ExpectFactory(const Aim& aim, LineFault fault) {
    if (aim.command == Cmd::ReadSoftwareVersion && aim.skip == 0) {
        // The probe: a failure is shown and the analyzer taken for one of the old command set,
        // as an analyzer that does not know command 60 is. A vanished port is not found again.
        if (fault == LineFault::Vanish) {
            Expectation e = Fails({NoLink, NotFound});
            e.check = RestoreSerial;
            return e;
        }
        const bool lost = LosesTheReply(fault);
        Expectation e =
            Succeeds(lost ? QStringList{NoLink, FactoryDone} : QStringList{FactoryDone}, QString());
        e.check = [](LineRig& rig) {
            EXPECT_TRUE(FactoryHolds(rig, false));
            RestoreSerial(rig);
        };
        return e;
    }
    const QString told = LosesTheReply(fault) ? NoLink : MismatchOf(aim.command);
    Expectation e = Fails({});
    e.shownByCheck = true;
    e.recordsUnchanged = true;
    e.check = [told](LineRig& rig) {
        const QStringList shown = rig.Shown();
        EXPECT_TRUE(shown.contains(told)) << qPrintable(shown.join('|'));
        EXPECT_FALSE(shown.contains(FactoryDone)) << "a failure told as success";
        EXPECT_NE(rig.session->settings.NextAnalyzerNumber, static_cast<int32_t>(TypedSerial + 1));
        EXPECT_FALSE(rig.session->service.FactorySetupRunning);
        RestoreSerial(rig);
    };
    return e;
}

const QString ClearDone = QStringLiteral("Очистка памяти завершена.");

void ClearMemory(LineRig& rig) {
    rig.op.answer(DialogResult::Ok);
    rig.op.answer(DialogResult::Ok);
    ClearAnalyzerMemory(rig.session->ForService());
}

bool AllPagesFree(const LineRig& rig) {
    for (int page = 0; page < RecordPageCount; ++page) {
        if (!IsFreePage(PageOf(rig, page))) {
            return false;
        }
    }
    return true;
}

// What clearing told beyond its two questions.
QStringList ToldAfterQuestions(const LineRig& rig) {
    return rig.Shown().mid(2);
}

// Clearing stops at the first page that fails; the pages before it are cleared, the rest kept.
// An empty text stands for each of the two questions.
Expectation ExpectClear(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    const QStringList questions{QString(), QString()};
    Expectation e;
    if (aim.command == Cmd::ReadSoftwareVersion) {
        // A failed probe is shown and counts as an old analyzer, which keeps no record count.
        e = Succeeds(lost ? questions + QStringList{NoLink} : questions, ClearDone);
    } else if (aim.command == Cmd::RecordsCleared) {
        // The pages are cleared and so reported; the failed reset is told after it.
        e = Fails(questions + QStringList{lost ? NoLink : NotKnown}, ClearDone);
    } else if (aim.command == Cmd::ClearPage && aim.skip == 0) {
        e = Fails(questions + QStringList{lost ? NoLink : NotKnown},
                  lost ? QStringLiteral("Ошибка!") : QString());
    } else {
        e = Fails(questions + QStringList{lost ? NoLink : NotKnown},
                  lost ? QStringLiteral(" ") : QString());
    }
    e.recordsUnchanged = aim.command == Cmd::ClearPage && aim.skip == 0 && !lost;
    const bool countReset = aim.command != Cmd::ReadSoftwareVersion;
    e.check = [countReset](LineRig& rig) {
        if (ToldAfterQuestions(rig).isEmpty()) {
            EXPECT_TRUE(AllPagesFree(rig));
            if (countReset) {
                EXPECT_EQ(Held(rig, MemoryAddress::ActiveRecordCount, 2), 0u);
            }
        }
    };
    return e;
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
         [](LineRig& rig) { ShowReferenceVoltage(rig.session->ForService()); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             ShowReferenceVoltage(rig.session->ForService());
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
         }},
        {"ClockCorrection",
         {Cmd::ReadOscillator, Cmd::ReadClockCorrection},
         nullptr,
         [](LineRig& rig) { ShowClockCorrection(rig.session->ForService()); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             ShowClockCorrection(rig.session->ForService());
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
         }},
        {"VirtualSpeedMode",
         {Cmd::SetVirtualSpeed},
         nullptr,
         [](LineRig& rig) { SetVirtualSpeedMode(rig.session->ForService(), true); },
         ExpectService,
         true,
         false,
         [](LineRig& rig) {
             SetVirtualSpeedMode(rig.session->ForService(), true);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(rig.op.statuses.last(), QStringLiteral("Установлен"));
         }},
        SetCommandRow(
            "SetClock", {Cmd::SetDate, Cmd::SetTime},
            [](LineRig& rig) { rig.clock.dateTime = ComputerTime; },
            [](LineRig& rig) { SetAnalyzerClock(rig.session->ForService()); },
            QStringLiteral("Время и дата установлены."), HoldsClock, true),
        SetCommandRow(
            "WriteAnalyzerNumber", {Cmd::WriteSerialNumber}, nullptr, WriteNumber,
            QStringLiteral("Серийный номер анализатора записан 70000"),
            [](const LineRig& rig) {
                return rig.device.SerialNumber() == TypedSerial &&
                       rig.session->settings.NextAnalyzerNumber ==
                           static_cast<int32_t>(TypedSerial + 1);
            },
            false, RestoreSerial),
        SetCommandRow(
            "SetReferenceVoltage", {Cmd::SetReferenceVoltage}, nullptr,
            [](LineRig& rig) {
                rig.op.type(QString::number(TypedReference));
                AskAndSetReferenceVoltage(rig.session->ForService());
            },
            QStringLiteral("Опорное установлено 5100 мВ"),
            [](const LineRig& rig) {
                return Held(rig, MemoryAddress::ReferenceVoltage, 2) == TypedReference;
            },
            true),
        SetCommandRow(
            "SetClockCorrection", {Cmd::SetClockCorrection, Cmd::SetOscillator}, nullptr,
            [](LineRig& rig) {
                rig.op.type(QStringLiteral("32770"));
                AskAndSetClockCorrection(rig.session->ForService());
            },
            QStringLiteral("Время коррекции установлено"), HoldsCorrection, true),
        SetCommandRow(
            "ClockChipDisplaySet", {Cmd::SetClockChipDisplay}, nullptr,
            [](LineRig& rig) { SetClockChipDisplayMode(rig.session->ForService(), true); },
            QStringLiteral("Установлена"),
            [](const LineRig& rig) {
                return rig.device.Memory()[MemoryAddress::ClockDisplayFlag] == 1;
            },
            false),
        {"ClockChipDisplayCheck",
         {Cmd::ReadClockChipDisplay},
         nullptr,
         [](LineRig& rig) { CheckClockChipDisplayMode(rig.session->ForService()); },
         [](const Aim&, LineFault fault) {
             return Fails({LosesTheReply(fault) ? NoLink : NotKnown});
         },
         true,
         false,
         [](LineRig& rig) {
             CheckClockChipDisplayMode(rig.session->ForService());
             EXPECT_EQ(rig.Shown().size(), 1) << qPrintable(rig.Shown().join('|'));
         }},
        {"FactorySetup",
         {Cmd::ReadSoftwareVersion, Cmd::SetChipType, Aim(Cmd::ReadSoftwareVersion, 1),
          Cmd::WriteMemoryByte, Cmd::WriteSerialNumber, Cmd::SetManufactureDate,
          Cmd::SetReferenceVoltage, Cmd::SetClockCorrection, Cmd::SetOscillator,
          Cmd::SetVirtualSpeed, Cmd::SetClockChipDisplay, Cmd::SetDate, Cmd::SetTime,
          Aim(Cmd::SetChipType, 1), Cmd::ReadSerialNumber, Cmd::ReadReferenceVoltage,
          Cmd::ReadOscillator, Cmd::ReadClockCorrection},
         PrepareFactory,
         RunFactory,
         ExpectFactory,
         true,
         false,
         [](LineRig& rig) {
             RunFactory(rig);
             EXPECT_EQ(rig.Shown(), QStringList{FactoryDone});
             EXPECT_TRUE(FactoryHolds(rig));
             RestoreSerial(rig);
         }},
        {"ClearMemory",
         {Cmd::ClearPage, Aim(Cmd::ClearPage, 17), Cmd::ReadSoftwareVersion, Cmd::RecordsCleared},
         [](LineRig& rig) { rig.device.FillSample(20, 7); },
         ClearMemory,
         ExpectClear,
         true,
         false,
         [](LineRig& rig) {
             rig.device.FillSample(20, 7);
             ClearMemory(rig);
             EXPECT_TRUE(ToldAfterQuestions(rig).isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(rig.op.statuses.last(), ClearDone);
             EXPECT_TRUE(AllPagesFree(rig));
             EXPECT_EQ(Held(rig, MemoryAddress::ActiveRecordCount, 2), 0u);
         }},
    };
}

} // namespace analyzer::reliability
