// Renders the memory windows into PNG files for a person to look at: memory_gallery OUTPUT_DIR
#include "link/analyzer_link.h"
#include "memory/dump_window.h"
#include "memory/memory_map_window.h"
#include "memory/memory_state.h"
#include "memory/read_record_window.h"
#include "memory/single_record.h"
#include "sim/analyzer_device.h"
#include "support/gallery.h"
#include "support/scripted_operator.h"
#include "util/clock.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdio>

namespace {

using namespace analyzer;

void save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    test::SavePicture(window.grab(), path);
    window.hide();
}

// The first used page of the sample memory whose indicator is (or is not) a monolith.
RecordPageView sampleRecord(const sim::MemoryImage& memory, bool monolith) {
    for (int page = 0; page < RecordPageCount; ++page) {
        // Page n starts at byte n * 64, so page 2 covers bytes 128 to 191.
        const std::span<const uint8_t, RecordPageSize> bytes(memory.data() + page * 64, 64);
        if (!IsFreePage(bytes) && IsMonolithPage(bytes) == monolith) {
            return DescribeRecordPage(bytes, 100123);
        }
    }
    // With no page of the wanted kind the caller gets a default view, not an error.
    return {};
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& out = arguments.outputFolder;

    sim::AnalyzerDevice device;
    device.FillSample(120, 2012);
    const sim::MemoryImage memory = device.Memory();

    test::ScriptedOperator op;
    SystemClock clock;
    ProgramSettings settings;
    AnalyzerLink link(op, clock, settings, QString());
    MemoryState state;

    TDumpInfo dump(state, nullptr);
    dump.ShowMemory(memory);
    QTextCursor cursor(dump.SynEdit1->document()->findBlockByNumber(2549));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 28); // 32759
    dump.SynEdit1->setTextCursor(cursor);
    dump.SynEdit1->centerCursor();
    dump.Timer1Timer();
    save(dump, out + QStringLiteral("/dump_hex.png"));
    dump.MenuItem2Click();
    save(dump, out + QStringLiteral("/dump_decimal.png"));

    TReadRec readRec(link, op, clock, nullptr);
    TFmap map(state.Map, link, op, clock, readRec, nullptr);
    RecordArea area{};
    std::copy_n(memory.begin(), area.size(), area.begin());
    map.ShowRecordArea(area);
    save(map, out + QStringLiteral("/map.png"));

    readRec.ShowRecord(sampleRecord(memory, false));
    save(readRec, out + QStringLiteral("/record_plate.png"));
    readRec.ShowRecord(sampleRecord(memory, true));
    save(readRec, out + QStringLiteral("/record_monolith.png"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
