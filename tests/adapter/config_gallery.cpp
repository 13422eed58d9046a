// Renders the adapter configuration window in its states into PNG files, so that a person can
// look at it: config_gallery OUTPUT_DIR. The window talks to the simulated analyzer.
#include "adapter/config_window.h"
#include "link/link_fixture.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/gallery.h"
#include "support/scripted_operator.h"
#include "support/test_clock.h"

#include <QApplication>

#include <cstdio>

using namespace analyzer;

namespace {

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& out = arguments.outputFolder;

    test::IsolatedPorts ports;
    sim::AnalyzerDevice device;
    sim::PtyServer server(device);
    const QString link = ports.dir.file(QStringLiteral("analyzer1"));
    QString error;
    if (!server.Start(&error, link)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ports.MapPort(1, link);

    test::ScriptedOperator op;
    test::TestClock clock;
    Session session(op, clock, ports.Paths());
    session.link.SetPortRoots(ports.Roots());
    session.settings.Port = 1;

    TConfig window(session.ForAdapter());
    window.show();
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        test::SavePicture(window.grab(),
                          out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    shot("config-1-initial");
    window.LumColorPanel1Click();
    window.LumColorPanel5Click();
    shot("config-2-read");
    device.SetAdapterTypeException(4);
    window.LumColorPanel5Click();
    shot("config-3-exception");
    device.SetAdapterTypeException(-1);
    window.LumColorPanel2Click();
    shot("config-4-mode-off");
    server.Stop();
    for (const auto& m : op.messages) {
        std::printf("message type %d [%s]: %s\n", static_cast<int>(m.type), qPrintable(m.code),
                    qPrintable(m.text));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
