// The fault matrix's rows of the analyzer's memory windows: the dump's whole memory, the map's
// record pages, and a single record read and deleted.
#include "database/record_page.h"
#include "fault_matrix.h"
#include "link/analyzer_commands.h"
#include "memory/memory_reading.h"
#include "memory/record_operations.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace analyzer::reliability {
namespace {

const QString DeleteQuestion =
    QStringLiteral("Удаление записи об индикаторе в анализаторе! Вы уверены?");
const QString DumpFailed = QStringLiteral("Ошибка  [6]");
const QString CountTooBig =
    QStringLiteral("Анализатор сообщил о 57054 активных записях, а в его памяти их не больше "
                   "500.$Карта памяти не загружена.");

// What the last run of a memory operation gave the window that called it.
struct MemoryOutcome {
    bool read = false;
    MemoryImage image{};
    std::optional<RecordArea> area;
    RecordReading::Outcome reading = RecordReading::Outcome::Failed;
};
MemoryOutcome& Outcome() {
    static MemoryOutcome outcome;
    return outcome;
}

// The image the dump window held before: a failed read leaves it as it was.
constexpr uint8_t EarlierDumpByte = 0x5A;

void ReadDump(LineRig& rig) {
    Outcome().image.fill(EarlierDumpByte);
    Outcome().read = ReadWholeMemory(rig.session->link, rig.op, Outcome().image);
}

void ReadMap(LineRig& rig) {
    Outcome().area = ReadMapRecords(rig.session->link, rig.op, rig.clock);
}

bool AreaIsTheAnalyzers(const LineRig& rig, const RecordArea& area) {
    const auto memory = rig.device.Memory();
    return std::equal(area.begin(), area.end(), memory.begin());
}

// The analyzer of these rows: 20 indicators, pages here and there.
constexpr int SampleIndicators = 20;
constexpr uint32_t SampleSeed = 7;
void SampleAnalyzer(LineRig& rig) {
    rig.device.FillSample(SampleIndicators, SampleSeed);
}
MemoryImage SampleMemory() {
    sim::AnalyzerDevice device;
    device.FillSample(SampleIndicators, SampleSeed);
    return device.Memory();
}
// The page read and deleted: the first that holds an indicator.
int ChosenPage() {
    const MemoryImage memory = SampleMemory();
    int page = 0;
    while (IsFreePage(std::span<const uint8_t, RecordPageSize>(
        memory.begin() + page * RecordPageSize, RecordPageSize))) {
        ++page;
    }
    return page;
}
QString PageNumberText(const LineRig&) {
    return QString::number(ChosenPage());
}

void ReadRecord(LineRig& rig) {
    Outcome().reading = ReadRecordByNumber(rig.session->link, rig.op, PageNumberText(rig)).outcome;
}

void DeleteRecord(LineRig& rig) {
    rig.op.answer(DialogResult::Ok); // to DeleteQuestion
    DeleteRecordPage(rig.session->link, rig.op, PageNumberText(rig));
}

Expectation ExpectDump(const Aim&, LineFault) {
    // A not-recognised reply is 4 bytes where 32768 are awaited: a stalled reply too.
    Expectation e = Fails({NoLink}, DumpFailed);
    e.check = [](LineRig&) {
        EXPECT_FALSE(Outcome().read);
        EXPECT_TRUE(std::all_of(Outcome().image.begin(), Outcome().image.end(), [](uint8_t b) {
            return b == EarlierDumpByte;
        })) << "the dump's image changed";
    };
    return e;
}

Expectation ExpectMap(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    Expectation e;
    if (aim.command == Cmd::ReadSoftwareVersion) {
        if (fault == LineFault::Vanish) {
            e = Fails({NoLink, NotFound}); // the memory read that follows finds no analyzer
        } else {
            // The probe's failure is shown; the whole memory is read as from an old analyzer.
            e = Succeeds(lost ? QStringList{NoLink} : QStringList{}, {});
        }
    } else if (aim.command == Cmd::ReadActiveRecordCount && !lost) {
        // The second count is the one taken: 222, 222 read as 57054 records.
        e = Fails({CountTooBig});
    } else {
        // Lost, or a 4-byte reply where the flags or the records were awaited.
        e = Fails({NoLink});
    }
    const bool succeeds = e.succeeds;
    e.check = [succeeds](LineRig& rig) {
        ASSERT_EQ(Outcome().area.has_value(), succeeds);
        if (succeeds) {
            EXPECT_TRUE(AreaIsTheAnalyzers(rig, *Outcome().area));
        }
    };
    return e;
}

Expectation ExpectRecordRead(const Aim& aim, LineFault fault) {
    const bool notKnown = aim.command == Cmd::ReadSerialNumber && !LosesTheReply(fault);
    // A not-recognised page reply is 4 bytes where 64 are awaited: a stalled reply too.
    Expectation e = Fails({notKnown ? QStringLiteral("Команда не опознана.") : NoLink});
    e.check = [notKnown](LineRig&) {
        EXPECT_EQ(Outcome().reading, notKnown ? RecordReading::Outcome::NotRecognised
                                              : RecordReading::Outcome::Failed);
    };
    return e;
}

// Deleting: the page is cleared (14), then a new analyzer lowers its count (61) and clears the
// page's flag (65). No message confirms a deletion, and a command the analyzer does not know
// is passed over in silence; a lost reply is shown, and the flag is cleared whatever
// happened to the count.
Expectation ExpectRecordDelete(const Aim& aim, LineFault fault) {
    const bool lost = LosesTheReply(fault);
    QStringList shown{DeleteQuestion};
    if (lost) {
        shown << NoLink;
        if (aim.command == Cmd::RecordDeleted && fault == LineFault::Vanish) {
            shown << NotFound; // the flag's command finds no analyzer
        }
    }
    Expectation e = Fails(shown);
    e.recordsUnchanged = false;
    const uint8_t command = aim.command;
    e.check = [command, fault](LineRig& rig) {
        // Only the chosen page may change, and it is cleared unless the clearing never ran.
        const int target = ChosenPage();
        const MemoryImage before = SampleMemory();
        const auto memory = rig.device.Memory();
        for (int page = 0; page < RecordPageCount; ++page) {
            const bool same = std::equal(memory.begin() + page * RecordPageSize,
                                         memory.begin() + (page + 1) * RecordPageSize,
                                         before.begin() + page * RecordPageSize);
            const bool untouched =
                page != target ||
                (command == Cmd::ClearPage &&
                 (fault == LineFault::NoReply || fault == LineFault::NotRecognised));
            EXPECT_TRUE(untouched ? same : IsFreePage(PageOf(rig, page))) << "page " << page;
        }
    };
    return e;
}

} // namespace

std::vector<LineOperation> MemoryOperations() {
    return {
        {"MemoryDump",
         {Cmd::ReadMemory},
         SampleAnalyzer,
         ReadDump,
         ExpectDump,
         true,
         false,
         [](LineRig& rig) {
             ReadDump(rig);
             EXPECT_TRUE(Outcome().read);
             EXPECT_EQ(Outcome().image, rig.device.Memory());
         }},
        {"MemoryMap",
         {Cmd::ReadSoftwareVersion,
          Cmd::ReadActiveRecordCount,
          Cmd::ReadActivityFlags,
          {Cmd::ReadActiveRecordCount, 1},
          Cmd::ReadActiveRecords},
         SampleAnalyzer,
         ReadMap,
         ExpectMap,
         true,
         false,
         [](LineRig& rig) {
             ReadMap(rig);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             ASSERT_TRUE(Outcome().area.has_value());
             EXPECT_TRUE(AreaIsTheAnalyzers(rig, *Outcome().area));
         }},
        {"SingleRecordRead",
         {Cmd::ReadSerialNumber, Cmd::ReadPage},
         SampleAnalyzer,
         ReadRecord,
         ExpectRecordRead,
         true,
         false,
         [](LineRig& rig) {
             ReadRecord(rig);
             EXPECT_TRUE(rig.Shown().isEmpty()) << qPrintable(rig.Shown().join('|'));
             EXPECT_EQ(Outcome().reading, RecordReading::Outcome::Shown);
         }},
        {"SingleRecordDelete",
         {Cmd::ClearPage, Cmd::ReadSoftwareVersion, Cmd::RecordDeleted, Cmd::MarkPageActive},
         SampleAnalyzer,
         DeleteRecord,
         ExpectRecordDelete,
         true,
         false,
         [](LineRig& rig) {
             rig.device.SetMemory(SampleMemory());
             DeleteRecord(rig);
             EXPECT_EQ(rig.Shown(), QStringList{DeleteQuestion});
             EXPECT_TRUE(IsFreePage(PageOf(rig, ChosenPage())));
         }},
    };
}

} // namespace analyzer::reliability
