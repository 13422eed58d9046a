// The fault matrix: every operation that talks to the analyzer, with each of its exchanges hit
// by each fault of the line. Every run checks what the person is told, that nothing the
// operation had not yet changed has changed (table, files, the analyzer's records), that no
// failure is left pending, and that the next exchange with a healthy analyzer works in the same
// session, as after plugging the cable back in.
#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "database/record_page.h"
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_identity_commands.h"

#include <gtest/gtest.h>

#include <functional>

namespace analyzer::reliability {

RecordPage PageOf(const LineRig& rig, int page) {
    const auto memory = rig.device.Memory();
    RecordPage bytes{};
    std::copy_n(memory.begin() + page * RecordPageSize, RecordPageSize, bytes.begin());
    return bytes;
}

int FirstUsedPage(const LineRig& rig) {
    int page = 0;
    while (page < RecordPageCount && IsFreePage(PageOf(rig, page))) {
        ++page;
    }
    return page;
}

namespace {

const QString LoadDone = QStringLiteral("Загрузка данных завершена.");
const QString LoadFailed = QStringLiteral("Ошибка  [6]");
const QString WriteDone = QStringLiteral("Завершено");
const QString UpdateFailed =
    QStringLiteral("Ошибка записи. Данные в базе и анализаторе $остаются прежними.");
const QString VersionShown = QStringLiteral("Версия ПО анализатора 15.03.24");
const QString NumberShown = QStringLiteral("Серийный номер анализатора 100123");
// Bytes 1 to 3 of a not-recognised reply taken as a number.
constexpr uint32_t NotRecognisedNumber = 0xDEDEDE;

// The sample analyzer of the loads: 20 indicators, pages here and there.
void SampleAnalyzer(LineRig& rig) {
    rig.device.FillSample(20, 7);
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

std::vector<LineOperation> LinkAndDatabaseOperations() {
    return {
        {"PortSearch",
         {Cmd::Identify, Cmd::ReadSerialNumber},
         nullptr,
         [](LineRig& rig) { ShowSoftwareVersion(rig.session->link, rig.op); },
         [](const Aim& aim, LineFault fault) {
             if (aim.command == Cmd::Identify) {
                 return Fails({NotFound});
             }
             // The search shows its own failure at once; the exchange that started it fails
             // without telling it a second time.
             return LosesTheReply(fault) ? Fails({NoLink}) : Succeeds({}, VersionShown);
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
         [](LineRig& rig) { ReadAnalyzerIntoTable(rig.session->ForDatabase()); },
         ExpectLoad,
         true,
         true},
        {"LoadOldCommandSet",
         {Cmd::ReadSerialNumber, Cmd::ReadSoftwareVersion, Cmd::ReadMemory},
         [](LineRig& rig) {
             SampleAnalyzer(rig);
             rig.device.SetOldFirmware(true);
         },
         [](LineRig& rig) { ReadAnalyzerIntoTable(rig.session->ForDatabase()); },
         ExpectLoad,
         true,
         true},
        {"LoadUpdatesOutdatedAnalyzerRecord",
         {Cmd::ReadPageIdNumber, Cmd::WriteMemoryByte},
         [](LineRig& rig) {
             SampleAnalyzer(rig);
             // The table knows an activation date that the analyzer's copy lacks.
             IndicatorRecord row = RecordFromPage(PageOf(rig, FirstUsedPage(rig)), 100123);
             for (int slot = 1; slot < 15; ++slot) {
                 if (!row.DateSlots[static_cast<size_t>(slot)].IsSet()) {
                     row.DateSlots[static_cast<size_t>(slot)] = {25, 1, 1};
                     break;
                 }
             }
             rig.session->database.IndicatorBase[1] = row;
             rig.op.answer(DialogResult::Yes); // "Обновить данные в анализаторе?"
         },
         [](LineRig& rig) { ReadAnalyzerIntoTable(rig.session->ForDatabase()); },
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
         [](LineRig& rig) { WriteSelectedRecordToAnalyzer(rig.session->ForDatabase()); },
         ExpectWriteBack},
    };
}

struct MatrixCell {
    size_t operation;
    Aim aim;
    LineFault fault;
};

// Every row: the link's and the database's here, each other subsystem's in its own file.
std::vector<LineOperation> Operations() {
    std::vector<LineOperation> all = LinkAndDatabaseOperations();
    for (auto& more :
         {AdapterOperations(), MemoryOperations(), ProgrammingOperations(), ServiceOperations()}) {
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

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
    if (!expected.shownByCheck) {
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
                  expected.shown.join(QStringLiteral(" | ")).toStdString());
    }
    if (!expected.lastStatus.isEmpty()) {
        ASSERT_FALSE(rig.op.statuses.isEmpty());
        EXPECT_EQ(rig.op.statuses.last().toStdString(), expected.lastStatus.toStdString());
    }
    EXPECT_EQ(rig.session->link.LinkError(), 0) << "a failure left pending";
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
        ReadAnalyzerIntoTable(rig.session->ForDatabase());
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
