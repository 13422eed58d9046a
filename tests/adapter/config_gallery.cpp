// Renders the adapter configuration window in its states into PNG files, so that a person can
// look at it: config_gallery OUTPUT_DIR. The window talks to the simulated analyzer.
#include "adapter/config_window.h"
#include "app/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/test_clock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace analyzer;

// Prints every message instead of showing it.
class PrintingOperator final : public Operator {
public:
    int MessageDialog(const QString& code, const QString& text, int type, int) override {
        std::printf("message type %d [%s]: %s\n", type, qPrintable(code), qPrintable(text));
        return DialogResult::Ok;
    }
    void StandardError(const QString& text) override { std::printf("%s\n", qPrintable(text)); }
    QString InputBox(const QString&, const QString&, const QString& text) override { return text; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    void SetStatus(const QString&) override {}
    void SetProgressMax(uint32_t) override {}
    void SetProgressPosition(uint32_t) override {}
    void AdvanceProgress(uint32_t) override {}
    uint32_t ProgressPosition() const override { return 0; }
    void Repaint() override {}
    void ProcessEvents() override {}
    void OpenHelpTopic(int topic) override { std::printf("help topic %d\n", topic); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: config_gallery OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    QTemporaryDir dir;
    for (const char* sub : {"sys", "dev", "by-id"}) {
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    }
    sim::AnalyzerDevice device;
    sim::PtyServer server(device);
    const QString link = dir.filePath(QStringLiteral("analyzer1"));
    QString error;
    if (!server.Start(&error, link)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile map(dir.filePath(QStringLiteral("Analyzer.ports")));
    map.open(QIODevice::WriteOnly);
    map.write("COM1=" + link.toUtf8() + '\n');
    map.close();

    PrintingOperator op;
    test::TestClock clock;
    Session session(op, clock,
                    ProgramPaths::For(dir.filePath(QStringLiteral("analyzer")),
                                      dir.path() + QLatin1Char('/'), {}));
    session.link.Port.Directory().SetRoots({dir.filePath(QStringLiteral("sys")),
                                            dir.filePath(QStringLiteral("dev")),
                                            dir.filePath(QStringLiteral("by-id"))});
    session.settings.Port = 1;

    TConfig window(session);
    window.show();
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        const QString path = out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        }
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
    return 0;
}
