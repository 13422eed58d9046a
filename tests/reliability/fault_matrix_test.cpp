// The fault matrix: every operation that talks to the analyzer, with each of its exchanges hit
// by each fault of the line. Every run checks what the person is told, that nothing the
// operation had not yet changed has changed (table, files, the analyzer's records), that no
// failure is left pending, and that the next exchange with a healthy analyzer works in the same
// session, as after plugging the cable back in.
#include "adapter/adapter_configuration.h"
#include "adapter/adapter_view.h"
#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "database/record_page.h"
#include "line_rig.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_identity_commands.h"

#include <gtest/gtest.h>

#include <functional>

namespace analyzer::reliability {
namespace {

const QString NoLink = QStringLiteral("Нет связи через СОМ порт.");
const QString NotKnown = QStringLiteral("Команда анализатором не опознана!");
const QString NotFound = QStringLiteral(" Ошибка открытия порта или устройство не готово.");
const QString LoadDone = QStringLiteral("Загрузка данных завершена.");
const QString LoadFailed = QStringLiteral("Ошибка  [6]");
const QString WriteDone = QStringLiteral("Завершено");
const QString UpdateFailed =
    QStringLiteral("Ошибка записи. Данные в базе и анализаторе $остаются прежними.");
const QString VersionShown = QStringLiteral("Версия ПО анализатора 15.03.24");
const QString NumberShown = QStringLiteral("Серийный номер анализатора 100123");
// Bytes 1 to 3 of a not-recognised reply taken as a number.
constexpr uint32_t NotRecognisedNumber = 0xDEDEDE;

// What one faulty run must end with.
struct Expectation {
    bool succeeds = false;
    QStringList shown;  // every message, exactly, in order
    QString lastStatus; // empty: not checked
    // The analyzer's record pages may change only as the operation's own check allows.
    bool recordsUnchanged = true;
    std::function<void(LineRig&)> check; // more, where the operation needs it
};

Expectation Fails(QStringList shown, QString status = {}) {
    Expectation e;
    e.shown = std::move(shown);
    e.lastStatus = std::move(status);
    return e;
}
Expectation Succeeds(QStringList shown, QString status) {
    Expectation e = Fails(std::move(shown), std::move(status));
    e.succeeds = true;
    return e;
}

// The exchange a fault is aimed at: the reply to a command after the first `skip` ones.
struct Aim {
    Aim(uint8_t aimedCommand, int spared = 0) : command(aimedCommand), skip(spared) {}
    uint8_t command;
    int skip;
};

struct LineOperation {
    const char* name;
    std::vector<Aim> aims;
    std::function<void(LineRig&)> prepare;
    std::function<void(LineRig&)> run;
    std::function<Expectation(const Aim& aim, LineFault fault)> expect;
    bool findAnalyzerFirst = true; // false: the fault meets the port search
    bool loadsRecords = false;     // a healthy run afterwards gives the healthy table
    // Runs the operation again once the analyzer is healthy and checks that it works.
    std::function<void(LineRig&)> healthyAgain = nullptr;
};

// The sample analyzer of the loads: 20 indicators, pages here and there.
void SampleAnalyzer(LineRig& rig) {
    rig.device.FillSample(20, 7);
}

RecordPage PageOf(const LineRig& rig, int page) {
    const auto memory = rig.device.Memory();
    RecordPage bytes{};
    std::copy_n(memory.begin() + page * RecordPageSize, RecordPageSize, bytes.begin());
    return bytes;
}

int FirstFreePage(const LineRig& rig) {
    for (int page = 0; page < RecordPageCount; ++page) {
        if (IsFreePage(PageOf(rig, page))) {
            return page;
        }
    }
    return -1;
}

// The loads: lost replies before the merge end the load with the table as it was.
Expectation ExpectLoad(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    switch (aim.command) {
    case Cmd::ReadSerialNumber:
        if (lost) {
            return Fails({NoLink}, LoadFailed);
        } else {
            // Every analyzer knows command 34, so its reply is the number, whatever it is.
            Expectation e = Succeeds({}, LoadDone);
            e.check = [](LineRig& rig) {
                EXPECT_EQ(rig.session->database.IndicatorBase[1].AnalyzerNumber,
                          NotRecognisedNumber);
            };
            return e;
        }
    case Cmd::ReadSoftwareVersion:
        if (fault == LineFault::Vanish) {
            // The probe's failure is shown; the memory read that follows finds no analyzer.
            return Fails({NoLink, NotFound}, QStringLiteral("Ошибка  [86]"));
        }
        // A failed probe is shown, and the whole memory is read as from an old analyzer.
        return Succeeds(lost ? QStringList{NoLink} : QStringList{}, LoadDone);
    case Cmd::ReadActiveRecordCount:
        if (lost) {
            return Fails({NoLink}, LoadFailed);
        } else {
            return Fails({QStringLiteral("Анализатор сообщил о 57054 активных записях, а в его "
                                         "памяти их не больше 500.$Данные не загружены.")},
                         QStringLiteral("Ошибка: активных записей 57054"));
        }
    default: // 67 and 5: a 4-byte reply where pages were awaited is a stalled reply too
        return Fails({NoLink}, LoadFailed);
    }
}

// Writing a record back into the analyzer's first free page.
constexpr uint32_t WrittenNumber = 16500001;

void PrepareWriteBack(LineRig& rig) {
    SampleAnalyzer(rig);
    IndicatorRecord r;
    r.IdNumber = WrittenNumber;
    r.MadeDate = {12, 5, 3};
    r.ElementCount = 8;
    r.ElementThickness = 120;
    r.InitDate = {12, 6, 1};
    r.DateSlots[0] = r.InitDate;
    r.DateSlots[1] = {13, 2, 11};
    rig.session->database.IndicatorBase[1] = r;
    rig.session->database.SelectedRow = 1;
}

// The target page holds its old bytes or the whole new page, never a part; the others stay.
void CheckNoHalfWrittenPage(LineRig& rig, const MemoryImage& before, int target,
                            bool mayHoldNewPage) {
    const RecordPage wanted = PageFromRecord(rig.session->database.IndicatorBase[1]);
    const RecordPage now = PageOf(rig, target);
    RecordPage old{};
    std::copy_n(before.begin() + target * RecordPageSize, RecordPageSize, old.begin());
    EXPECT_TRUE(now == old || (mayHoldNewPage && now == wanted));
    const auto memory = rig.device.Memory();
    for (int page = 0; page < RecordPageCount; ++page) {
        if (page != target) {
            EXPECT_TRUE(std::equal(memory.begin() + page * RecordPageSize,
                                   memory.begin() + (page + 1) * RecordPageSize,
                                   before.begin() + page * RecordPageSize))
                << "page " << page;
        }
    }
}

Expectation ExpectWriteBack(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    const uint8_t command = aim.command;
    Expectation e;
    switch (command) {
    case Cmd::ReadSoftwareVersion:
        if (fault == LineFault::Vanish) {
            e = Fails({NoLink, NotFound}); // the search that follows finds no analyzer
            break;
        }
        // A failed probe is shown, and the record is written as to an old analyzer.
        e = Succeeds(lost ? QStringList{NoLink} : QStringList{}, WriteDone);
        e.recordsUnchanged = false;
        break;
    case Cmd::ReadPageIdNumber:
        // Not recognised: no page reads 0, so no page is free.
        e = Fails(lost ? QStringList{NoLink}
                       : QStringList{QStringLiteral("Свободного места в анализаторе нет!")});
        break;
    case Cmd::StoreTransferByte:
        e = Fails({lost ? NoLink : NotKnown});
        break;
    default: // 24, 62, 65: the page may be stored already when the reply went wrong
        e = Fails({lost ? NoLink : NotKnown});
        // Only a refused command 24 surely stored nothing.
        e.recordsUnchanged = command == Cmd::StoreTransferInPage && !lost;
        break;
    }
    return e;
}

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
    AdapterConfiguration(*rig.session, lines).EnterConfigurationMode();
    ASSERT_TRUE(rig.session->adapter.ConfigurationMode);
    rig.Forget();
}

void ReadAdapter(LineRig& rig, QStringList* shownLines = nullptr) {
    AdapterLines lines;
    AdapterConfiguration(*rig.session, lines).ReadDevice();
    if (shownLines != nullptr) {
        *shownLines = lines.lines;
    }
}

void WriteAdapter(LineRig& rig) {
    AdapterLines lines;
    AdapterConfiguration(*rig.session, lines)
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

std::vector<LineOperation> Operations() {
    return {
        {"PortSearch",
         {Cmd::Identify, Cmd::ReadSerialNumber},
         nullptr,
         [](LineRig& rig) { ShowSoftwareVersion(rig.session->link, rig.op); },
         [](const Aim& aim, LineFault fault) {
             if (aim.command == Cmd::Identify) {
                 return Fails({NotFound});
             }
             // The search shows its own failure at once; the exchange that started it fails.
             return LosesTheReply(fault) ? Fails({NoLink, NoLink}) : Succeeds({}, VersionShown);
         },
         false},
        {"SoftwareVersion",
         {Cmd::ReadSoftwareVersion},
         nullptr,
         [](LineRig& rig) { ShowSoftwareVersion(rig.session->link, rig.op); },
         [](const Aim&, LineFault fault) {
             return Fails({LosesTheReply(fault) ? NoLink : NotKnown});
         }},
        {"AnalyzerNumber",
         {Cmd::ReadSerialNumber, Cmd::ReadManufactureDate},
         nullptr,
         [](LineRig& rig) { ShowAnalyzerNumber(rig.session->link, rig.op); },
         [](const Aim& aim, LineFault fault) {
             if (aim.command == Cmd::ReadManufactureDate && LosesTheReply(fault)) {
                 return Succeeds({}, NumberShown); // an analyzer without the date
             }
             return Fails({LosesTheReply(fault) ? NoLink : NotKnown});
         }},
        {"LoadNewCommandSet",
         {Cmd::ReadSerialNumber, Cmd::ReadSoftwareVersion, Cmd::ReadActiveRecordCount,
          Cmd::ReadActiveRecords},
         SampleAnalyzer,
         [](LineRig& rig) { ReadAnalyzerIntoTable(*rig.session); },
         ExpectLoad,
         true,
         true},
        {"LoadOldCommandSet",
         {Cmd::ReadSerialNumber, Cmd::ReadSoftwareVersion, Cmd::ReadMemory},
         [](LineRig& rig) {
             SampleAnalyzer(rig);
             rig.device.SetOldFirmware(true);
         },
         [](LineRig& rig) { ReadAnalyzerIntoTable(*rig.session); },
         ExpectLoad,
         true,
         true},
        {"LoadUpdatesOutdatedAnalyzerRecord",
         {Cmd::ReadPageIdNumber, Cmd::WriteMemoryByte},
         [](LineRig& rig) {
             SampleAnalyzer(rig);
             // The table knows an activation date that the analyzer's copy lacks.
             int page = 0;
             while (IsFreePage(PageOf(rig, page))) {
                 ++page;
             }
             IndicatorRecord row = RecordFromPage(PageOf(rig, page), 100123);
             for (int slot = 1; slot < 15; ++slot) {
                 if (!row.DateSlots[static_cast<size_t>(slot)].IsSet()) {
                     row.DateSlots[static_cast<size_t>(slot)] = {25, 1, 1};
                     break;
                 }
             }
             rig.session->database.IndicatorBase[1] = row;
             rig.op.answer(DialogResult::Yes); // "Обновить данные в анализаторе?"
         },
         [](LineRig& rig) { ReadAnalyzerIntoTable(*rig.session); },
         [](const Aim&, LineFault) {
             // The question, then the failed update; the load goes on and ends well.
             Expectation e = Succeeds({QString(), UpdateFailed}, LoadDone);
             e.recordsUnchanged = false; // some dates may be written before the failure
             e.check = [](LineRig& rig) {
                 EXPECT_TRUE(rig.Shown().first().startsWith(
                     QStringLiteral("В анализаторе по индикатору ")));
             };
             return e;
         }},
        {"WriteRecordBack",
         {Cmd::ReadSoftwareVersion, Cmd::ReadPageIdNumber, Cmd::StoreTransferByte,
          Cmd::StoreTransferInPage, Cmd::RecordStored, Cmd::MarkPageActive},
         PrepareWriteBack,
         [](LineRig& rig) { WriteSelectedRecordToAnalyzer(*rig.session); },
         ExpectWriteBack},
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

struct MatrixCell {
    size_t operation;
    Aim aim;
    LineFault fault;
};

std::vector<MatrixCell> Cells() {
    std::vector<MatrixCell> cells;
    const auto operations = Operations();
    for (size_t i = 0; i < operations.size(); ++i) {
        for (const Aim& aim : operations[i].aims) {
            for (const LineFault fault : AllLineFaults) {
                cells.push_back({i, aim, fault});
            }
        }
    }
    return cells;
}

std::string CellName(const testing::TestParamInfo<MatrixCell>& info) {
    const Aim& aim = info.param.aim;
    return std::string(Operations()[info.param.operation].name) + "_Command" +
           std::to_string(aim.command) +
           (aim.skip > 0 ? "_Occurrence" + std::to_string(aim.skip + 1) : std::string()) + "_" +
           FaultName(info.param.fault);
}

class FaultMatrix : public testing::TestWithParam<MatrixCell> {};

TEST_P(FaultMatrix, ToldTheRightThingNothingLostAndTheNextExchangeWorks) {
    const LineOperation operation = Operations()[GetParam().operation];
    const Aim aim = GetParam().aim;
    const LineFault fault = GetParam().fault;
    LineRig rig;
    if (operation.prepare) {
        operation.prepare(rig);
    }
    if (operation.findAnalyzerFirst) {
        ShowAnalyzerNumber(rig.session->link, rig.op);
        ASSERT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
        rig.Forget();
    }
    const QByteArray tableBefore = rig.TableBytes();
    const auto filesBefore = rig.FolderFiles();
    const MemoryImage memoryBefore = rig.device.Memory();
    const int target = FirstFreePage(rig);
    Expectation expected = operation.expect(aim, fault);

    rig.Arm(fault, aim.command, aim.skip);
    operation.run(rig);

    // What the person was told. An empty text stands for a question checked by the operation.
    QStringList shown = rig.Shown();
    for (qsizetype i = 0; i < std::min(shown.size(), expected.shown.size()); ++i) {
        if (expected.shown[i].isEmpty()) {
            shown[i].clear();
        }
    }
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
              expected.shown.join(QStringLiteral(" | ")).toStdString());
    if (!expected.lastStatus.isEmpty()) {
        ASSERT_FALSE(rig.op.statuses.isEmpty());
        EXPECT_EQ(rig.op.statuses.last().toStdString(), expected.lastStatus.toStdString());
    }
    EXPECT_EQ(rig.session->link.LinkError, 0) << "a failure left pending";
    if (!expected.succeeds) {
        EXPECT_EQ(rig.TableBytes(), tableBefore) << "the table changed";
        if (operation.loadsRecords) {
            EXPECT_FALSE(rig.session->database.UnsavedAnalyzerData);
        }
    }
    EXPECT_EQ(rig.FolderFiles(), filesBefore) << "a file changed";
    if (std::string(operation.name) == "WriteRecordBack") {
        CheckNoHalfWrittenPage(rig, memoryBefore, target, !expected.recordsUnchanged);
        if (expected.succeeds) {
            EXPECT_EQ(PageOf(rig, target), PageFromRecord(rig.session->database.IndicatorBase[1]));
        }
    } else if (expected.recordsUnchanged) {
        EXPECT_TRUE(std::equal(memoryBefore.begin(), memoryBefore.begin() + RecordAreaSize,
                               rig.device.Memory().begin()))
            << "the analyzer's records changed";
    }
    if (expected.check) {
        expected.check(rig);
    }
    EXPECT_TRUE(rig.op.scriptUsedUp());
    const QByteArray tableAfterFault = rig.TableBytes();

    // The cable back in, the analyzer healthy: the same session talks to it at once.
    rig.Heal();
    rig.Forget();
    ShowAnalyzerNumber(rig.session->link, rig.op);
    EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
    ASSERT_FALSE(rig.op.statuses.isEmpty());
    EXPECT_TRUE(rig.op.statuses.last().startsWith(NumberShown))
        << qPrintable(rig.op.statuses.last());
    if (operation.loadsRecords) {
        ReadAnalyzerIntoTable(*rig.session);
        EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
        EXPECT_EQ(rig.op.statuses.last().toStdString(), LoadDone.toStdString());
        EXPECT_EQ(rig.session->database.IndicatorBase.FindFreeRow(), 21);
        if (expected.succeeds && !expected.check) {
            EXPECT_EQ(rig.TableBytes(), tableAfterFault) << "a load despite the fault differs";
        }
    }
    if (operation.healthyAgain) {
        rig.Forget();
        operation.healthyAgain(rig);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, FaultMatrix, testing::ValuesIn(Cells()), CellName);

} // namespace
} // namespace analyzer::reliability
