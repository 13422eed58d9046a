// Runs the programming window and the reset wizard against a simulated analyzer and saves what
// they show before, during and after each operation as PNG files, so that a person can look at
// them: programming_gallery OUTPUT_DIR
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/gallery.h"
#include "util/clock.h"
#include "util/operator.h"
#include "util/quiet_operator.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

namespace {

using namespace analyzer;

void Save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    test::SavePicture(window.grab(), path);
}

// Saves the window once, `afterMs` into the operation that follows.
void SaveDuring(QWidget& window, const QString& path, int afterMs) {
    // The path is captured by value because the caller's string is a temporary that is gone when
    // the timer fires. The window is the timer's context, so the shot is dropped if the window is
    // destroyed first.
    QTimer::singleShot(afterMs, &window, [&window, path] { Save(window, path); });
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& out = arguments.outputFolder;
    QuietOperator op;
    op.printTo = stdout;
    op.handleEvents = true; // the windows keep painting
    SystemClock clock;
    Session session(op, clock, ProgramPaths::For(out + QStringLiteral("/analyzer"), out, {}));

    sim::AnalyzerDevice device;
    sim::PtyServer server(device);
    QString error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "no simulated analyzer: %s\n", qPrintable(error));
        return 1;
    }
    const QString port = session.link.AddVirtualPort(server.SlavePath());
    session.settings.Port = port.mid(3).toInt();

    TProg prog(session.ForProgramming());
    prog.show();
    Save(prog, out + QStringLiteral("/prog-1-before.png"));
    prog.Edit3->setText(QStringLiteral("12345"));
    prog.LumColorPanel3Click(); // the analyzer into its programming mode
    SaveDuring(prog, out + QStringLiteral("/prog-2-during.png"), 2500);
    prog.LumColorPanel2Click();
    Save(prog, out + QStringLiteral("/prog-3-after.png"));
    device.SetIndicatorWriteFault(60);
    prog.CheckBox1->setChecked(false);
    prog.Edit3->setText(QStringLiteral("70000"));
    prog.CheckBox1->setChecked(true);
    prog.LumColorPanel2Click();
    Save(prog, out + QStringLiteral("/prog-4-verification-error.png"));
    device.SetIndicatorWriteFault(-1);
    prog.hide();

    Tclrinitf wizard(session.ForProgramming());
    wizard.Restart();
    wizard.show();
    for (int step = 1; step <= 5; ++step) {
        Save(wizard, out + QStringLiteral("/wizard-step%1.png").arg(step));
        if (step == 3) {
            SaveDuring(wizard, out + QStringLiteral("/wizard-step3-during.png"), 4000);
        }
        if (step == 4) {
            device.SetIndicatorConnected(false);
        }
        wizard.ButtonPaintBox3Click();
        Save(wizard, out + QStringLiteral("/wizard-step%1-ok.png").arg(step));
        wizard.ButtonPaintBox2Click();
    }
    server.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
