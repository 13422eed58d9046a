// Renders the graph window for a plate and a monolith indicator, each of the three graphs, at
// the start scale and zoomed and scrolled, into PNG files, and saves one picture as JPEG, so
// that a person can look at them: graph_gallery OUTPUT_DIR
#include "analysis/graph_window.h"
#include "analysis/lum_chart_paint_box.h"
#include "shell/session.h"
#include "support/gallery.h"
#include "util/clock.h"
#include "util/operator.h"
#include "util/quiet_operator.h"

#include <QApplication>
#include <QScrollBar>
#include <QSlider>

#include <cstdio>

namespace {

using namespace analyzer;

// The year is stored as an offset from 2000 in a single byte, so 2013 becomes 13; only dates from
// 2000 to 2255 survive the cast.
DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& out = arguments.outputFolder;
    QuietOperator op;
    op.printTo = stdout;
    SystemClock clock;
    Session session(op, clock, ProgramPaths::For(out + "/analyzer", out, {}));
    TGraphForm form(session.ForAnalysis(), nullptr);

    const QDate today = clock.localDate();
    IndicatorRecord plate;
    plate.IdNumber = 4711;
    plate.ElementCount = 10;
    plate.ElementThickness = 100;
    const QDate plateInit = today.addDays(-5 * 365);
    plate.InitDate = SlotOf(plateInit);
    plate.DateSlots[0] = plate.InitDate;
    for (int k = 1; k <= 5; ++k) {
        plate.DateSlots[static_cast<size_t>(k)] = SlotOf(plateInit.addDays(k * 250 + k * k * 9));
    }
    plate.PipeWall = 6.0;

    IndicatorRecord monolith;
    monolith.IdNumber = 12034;
    monolith.ElementCount = 8;
    monolith.IsMonolith = 1;
    monolith.FirstThickness = 100;
    monolith.ThicknessStep = 50;
    const QDate monoInit = today.addDays(-300);
    monolith.InitDate = SlotOf(monoInit);
    monolith.DateSlots[0] = monolith.InitDate;
    monolith.DateSlots[1] = SlotOf(monoInit.addDays(60));
    monolith.DateSlots[2] = SlotOf(monoInit.addDays(140));
    monolith.DateSlots[3] = SlotOf(monoInit.addDays(210));
    monolith.PipeWall = 4.5;

    const struct {
        const char* name;
        const IndicatorRecord* record;
        bool virtualSpeed;
    } indicators[] = {{"plate", &plate, false}, {"monolith", &monolith, true}};
    const char* kinds[] = {"speed", "elements", "pipe"};
    bool first = true;
    for (const auto& ind : indicators) {
        session.settings.FlagVirtualSpeed = ind.virtualSpeed;
        for (int kind = 0; kind < 3; ++kind) {
            session.analysis.GraphKind = static_cast<GraphKind>(kind);
            form.close();
            form.ResetScales();
            form.BuildIndicatorGraph(*ind.record);
            test::Settle(first ? 400 : 150);
            first = false;
            const QString base = QStringLiteral("%1/%2_%3").arg(out, ind.name, kinds[kind]);
            test::SavePicture(form.grab(), base + ".png");
            // Zoomed and scrolled.
            form.TrackBar1->setValue(3);
            form.TrackBar2->setValue(4);
            form.ScrollBar1->setValue(form.ScrollBar1->value() + form.ScrollBar1->maximum() / 3);
            form.ScrollBar2->setValue(form.ScrollBar2->value() - 80);
            form.LumChartPaintBox1MouseMove(Qt::NoButton, 300, 200);
            test::Settle(250);
            test::SavePicture(form.grab(), base + "_zoomed.png");
            if (kind == 1) {
                form.SaveDialog1 = [&](const QString& proposed) {
                    std::printf("proposed: %s\n", qPrintable(proposed));
                    return out + "/" + proposed;
                };
                form.LumColorPanel6Click();
            }
        }
    }
    std::printf("written to %s\n", qPrintable(out));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
