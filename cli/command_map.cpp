// analyzer-cli map: the 500 record pages of the analyzer as the memory map window shows them, as
// a grid of characters, and the identification numbers found in them.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/tool_session.h"
#include "database/analyzer_load.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "memory/memory_layout.h"

namespace analyzer::cli {

namespace {

constexpr int GridColumns = 25;
constexpr int GridRows = RecordPageCount / GridColumns;
constexpr QChar FreeCell = QLatin1Char('.');
constexpr QChar UsedCell = QLatin1Char('o');      // no element activated yet
constexpr QChar ActivatedCell = QLatin1Char('#'); // the first element has its date

struct PageMap {
    uint32_t serialNumber = 0;
    RecordArea pages{};
    bool newCommandSet = false;
    int activeCount = 0; // as the analyzer reports it (new command set)
};

std::span<const uint8_t, RecordPageSize> PageOf(const RecordArea& area, int page) {
    return std::span<const uint8_t, RecordPageSize>(area.data() + PageAddress(page),
                                                    RecordPageSize);
}

QChar CellOf(std::span<const uint8_t, RecordPageSize> page) {
    if (IsFreePage(page)) {
        return FreeCell;
    }
    return page[PageOffset::ElementDates] != 0 ? ActivatedCell : UsedCell;
}

// Reads the pages as the memory map window loads them: the activity flags and the packed
// records from a new-command-set analyzer, the whole memory from an old one. False with
// LinkError set, or after a message, when the reading failed.
bool ReadPages(Session& session, PageMap& map) {
    AnalyzerLink& link = session.link;
    // First who it is: an analyzer that is not there is told once, not by the probe and again.
    const Answer<uint32_t> serial = ReadSerialNumber(link, SerialNumberLoadTimes);
    if (!serial.ok()) {
        return false;
    }
    map.serialNumber = serial.value;
    map.newCommandSet = link.ProbeNewProtocol();
    if (!map.newCommandSet) {
        session.op.SetProgressMax(MemorySize - 1);
        session.op.SetProgressPosition(0);
        link.SetProgress(ProgressMode::Bytes);
        const Answer<MemoryImage> memory = ReadMemory(link);
        link.SetProgress(ProgressMode::Off);
        if (!memory.ok()) {
            return false;
        }
        std::copy_n(memory.value.begin(), RecordAreaSize, map.pages.begin());
        return true;
    }
    const Answer<int> count = ReadActiveRecordCount(link, ActiveCountServiceTimes);
    if (!count.ok()) {
        return false;
    }
    const Answer<ActivityFlags> flags = ReadActivityFlags(link);
    if (!flags.ok()) {
        return false;
    }
    std::vector<uint8_t> packed;
    const LoadResult read = ReadActiveRecords(session.ForDatabase(), packed);
    link.SetProgress(ProgressMode::Off);
    session.op.SetProgressPosition(0);
    if (read != LoadResult::Loaded) {
        return false;
    }
    map.activeCount = count.value;
    map.pages = PlacePackedRecords(flags.value, count.value, packed);
    return true;
}

void PrintMap(const PageMap& map) {
    PrintLine(QStringLiteral("Карта памяти анализатора № ") + QString::number(map.serialNumber));
    PrintLine(QString());
    PrintLine(QStringLiteral("       0    5    10   15   20"));
    int counts[3] = {0, 0, 0};
    for (int row = 0; row < GridRows; ++row) {
        QString cells;
        for (int column = 0; column < GridColumns; ++column) {
            const QChar cell = CellOf(PageOf(map.pages, row * GridColumns + column));
            cells += cell;
            ++counts[cell == FreeCell ? 0 : cell == UsedCell ? 1 : 2];
        }
        PrintLine(QStringLiteral("%1   ").arg(row * GridColumns, 4) + cells);
    }
    PrintLine(QString());
    PrintLine(QStringLiteral("%1 первый ЭИ активирован: %2   %3 ЭИ не активированы: %4   "
                             "%5 свободна: %6")
                  .arg(ActivatedCell)
                  .arg(counts[2])
                  .arg(UsedCell)
                  .arg(counts[1])
                  .arg(FreeCell)
                  .arg(counts[0]));
    PrintLine(QStringLiteral("Занято страниц: ") + QString::number(counts[1] + counts[2]) +
              (map.newCommandSet ? QStringLiteral(", активных записей по анализатору: ") +
                                       QString::number(map.activeCount)
                                 : QStringLiteral(" (старый набор команд)")));
    if (counts[1] + counts[2] == 0) {
        return;
    }
    PrintLine(QString());
    PrintLine(QStringLiteral("Страница  Номер"));
    for (int page = 0; page < RecordPageCount; ++page) {
        const auto bytes = PageOf(map.pages, page);
        if (!IsFreePage(bytes)) {
            PrintLine(QStringLiteral("%1  %2").arg(page, 8).arg(DecodeRecordPage(bytes).IdNumber));
        }
    }
}

int Map(const CommandLine& line) {
    ToolSession tool(line);
    if (const auto exit = tool.PrepareLink(line)) {
        return *exit;
    }
    PageMap map;
    if (!ReadPages(tool.session(), map)) {
        return tool.LinkFailure();
    }
    tool.bar().Clear();
    PrintMap(map);
    return Exit::Done;
}

} // namespace

int RunMap(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("map"),
         QStringLiteral("map [--port COMn]"),
         QStringLiteral(
             "Считывает страницы записей анализатора, как окно \"Карта памяти\", и печатает\n"
             "500 страниц сеткой 25 x 20 (страница = строка + столбец): \"#\" — у индикатора\n"
             "активирован первый ЭИ, \"o\" — ЭИ не активированы, \".\" — страница свободна;\n"
             "затем число занятых страниц и номера индикаторов по страницам."),
         {},
         SharedOptions::Link,
         {}},
        arguments, Map);
}

} // namespace analyzer::cli
