// A memory image of the analyzer as the program takes it apart: the name of each byte, the
// dump's lines and its cursor readout, the pages, the placement of packed records by the
// activity flags, the memory map and the single-record panels of every used page, and the
// load's decoding and merging of a whole memory read from an old analyzer.

#include "database/analyzer_load.h"
#include "fuzz_support.h"
#include "memory/memory_dump.h"
#include "memory/memory_layout.h"
#include "memory/memory_map.h"
#include "memory/single_record.h"
#include "shell/session.h"

#include <QDir>

#include <algorithm>
#include <optional>

using namespace analyzer;
using namespace analyzer::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentOperator op;
    static FuzzClock clock;
    static Session session(op, clock,
                           ProgramPaths::For(ScratchDir() + "analyzer", ScratchDir(), {}));
    // A load that writes a record back looks for the analyzer. It finds none here, and fast:
    // the machine's own ports are neither searched (a look through the system's hundreds of
    // terminals cost a fifth of the run) nor ever written to.
    static const bool noPorts = [] {
        const QDir dir(ScratchDir());
        for (const char* folder : {"no-ports/sys", "no-ports/dev", "no-ports/by-id"}) {
            dir.mkpath(QString::fromLatin1(folder));
        }
        session.link.SetPortRoots({dir.filePath(QStringLiteral("no-ports/sys")),
                                   dir.filePath(QStringLiteral("no-ports/dev")),
                                   dir.filePath(QStringLiteral("no-ports/by-id"))});
        return true;
    }();
    (void)noPorts;
    FuzzInput input(data, size);
    // The input lands at an address of its choice, so a short one can reach the service area.
    const int at = input.U16() % MemorySize;
    // The answer to the load's questions, and whether the old load runs at all: it decodes the
    // whole memory, the slowest step by far, so only the inputs that ask for it run it.
    const uint8_t choice = input.Byte();
    op.answer = choice % 2 != 0 ? DialogResult::Yes : DialogResult::No;
    const bool oldLoad = (choice & 0x80) != 0;
    const std::span<const uint8_t> bytes = input.Rest();
    MemoryImage image{};
    const size_t length = std::min(bytes.size(), static_cast<size_t>(MemorySize - at));
    std::copy_n(bytes.begin(), length, image.begin() + at);

    // The names of the bytes around the input. A record byte's name depends on its address
    // alone, so one page of them will do; the service area's names show the values there, and
    // its first 128 bytes the input reaches are named (the input chooses where they start).
    const int first = std::max(0, at - 8);
    const int last = std::min(MemorySize - 1, at + static_cast<int>(length) + 8);
    const int firstService = std::max(first, SignatureFirst);
    for (int address = first; address <= last; ++address) {
        if (address < SignatureFirst ? address < (first / RecordPageSize + 1) * RecordPageSize
                                     : address < firstService + 128) {
            MemoryByteName(image, address);
        }
    }
    // The pages at both ends of the input: a page decodes from its own bytes alone.
    const int firstPage = at / RecordPageSize;
    const int lastPage = std::min(RecordPageCount - 1, last / RecordPageSize);
    for (int page = firstPage; page <= lastPage; ++page) {
        if (page > firstPage + 1 && page < lastPage - 1) {
            continue;
        }
        const auto pageBytes = std::span<const uint8_t>(image).subspan(
            static_cast<size_t>(PageAddress(page)), RecordPageSize);
        const DecodedPage decoded = DecodeRecordPage(pageBytes.first<RecordPageSize>());
        FUZZ_CHECK(decoded.IsFree == IsFreePage(pageBytes.first<RecordPageSize>()));
    }

    // The dump's lines of the input's bytes, in both bases, and the cursor read anywhere on the
    // first hexadecimal one. The other lines hold zero bytes whatever the input; that the
    // dump's text is made of exactly these lines is checked on the first input.
    static bool wholeDumpChecked = false;
    for (const DumpBase base : {DumpBase::Hexadecimal, DumpBase::Decimal}) {
        const int lineLength =
            base == DumpBase::Hexadecimal ? DumpHexLineLength : DumpDecimalLineLength;
        if (!wholeDumpChecked) {
            const QStringList lines = BuildDumpText(image, base).split(QLatin1Char('\n'));
            FUZZ_CHECK(lines.size() == DumpLineCount);
            int address = 0;
            for (const QString& line : lines) {
                if (!line.isEmpty()) {
                    FUZZ_CHECK(line == DumpLineText(image, address, base));
                    address += 16;
                }
            }
            FUZZ_CHECK(address == MemorySize);
        }
        // The first and the last lines of the input's bytes: a line's text depends on its own
        // sixteen bytes alone, so the ones in between add nothing.
        const int firstLine = first / 16 * 16;
        const int lastLine = last / 16 * 16;
        for (int address = firstLine; address <= lastLine; address += 16) {
            if (address >= firstLine + 2 * 16 && address <= lastLine - 2 * 16) {
                address = lastLine - 2 * 16;
                continue;
            }
            const QString line = DumpLineText(image, address, base);
            FUZZ_CHECK(line.size() == lineLength);
            if (base == DumpBase::Hexadecimal && address == firstLine) {
                // The cursor on each byte, and off the bytes at both ends of the line.
                std::optional<int> shown = -1;
                for (int column = 0; column <= lineLength + 1; ++column) {
                    const std::optional<int> byte = DumpByteIndexAtColumn(column);
                    if (byte != shown || column == lineLength + 1) {
                        ReadDumpCursor(image, line, column);
                        shown = byte;
                    }
                }
            }
        }
    }
    wholeDumpChecked = true;

    ActivityFlags flags{};
    std::copy_n(image.begin() + ActivityFlagsFirst, RecordPageCount, flags.begin());
    const int count = BigEndian16(image, ActiveRecordCountAddress);
    const std::vector<int> pages = PackedRecordPages(flags, count);
    FUZZ_CHECK(static_cast<int>(pages.size()) <= std::min(count, RecordPageCount));
    const RecordArea area = PlacePackedRecords(flags, count, bytes);

    // The map of the placed pages, and the single-record panels of the first two used ones.
    MemoryMap map;
    int cells = 0;
    int described = 0;
    FillMemoryMap(map, area, [&](int page, MapCellState state, uint32_t) {
        FUZZ_CHECK(page == cells++);
        if (state != MapCellState::Free && described++ < 2) {
            DescribeRecordPage(map.Page(page), BigEndian24(image, MemoryAddress::SerialNumber));
        }
    });
    FUZZ_CHECK(cells == RecordPageCount);
    for (size_t entry = 0; entry < map.ListPages.size(); ++entry) {
        FUZZ_CHECK(map.ListEntryPage(static_cast<int>(entry)).has_value());
    }

    // The old command set's load: the memory decoded and merged into an empty table.
    if (oldLoad) {
        IndicatorBase& base = session.database.IndicatorBase;
        for (int row = 1; row <= IndicatorBase::RowCount && base[row] != IndicatorRecord{}; ++row) {
            base[row] = IndicatorRecord{};
        }
        // The pages past the input's last one are zero, free pages, which the merge passes
        // over: the load decodes the memory up to that page, none for an input past the pages.
        const auto pages =
            static_cast<size_t>(at < RecordAreaSize ? std::min(RecordPageCount, lastPage + 1) : 0);
        auto staging =
            DecodeReadBuffer(std::span<const uint8_t>(image).first(pages * RecordPageSize),
                             BigEndian24(image, MemoryAddress::SerialNumber));
        FUZZ_CHECK(staging.size() == pages);
        MergeStagingRecords(session.ForDatabase(), staging);
    }
    return 0;
}
