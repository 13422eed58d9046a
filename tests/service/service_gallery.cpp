// Shows the service windows with the demo analyzer and saves what they look like as PNG files,
// so that a person can look at them: service_gallery OUTPUT_DIR
//   servinfo2.png   the service information of the demo analyzer
//   fsetup.png      the factory set-up's progress window while it asks for the chip type
//   form2.png       the chip type question itself
#include "service/chip_type_window.h"
#include "service/factory_setup_window.h"
#include "service/service_actions.h"
#include "service/service_info_window.h"
#include "shell/demo_analyzer.h"
#include "shell/session.h"
#include "support/gallery.h"
#include "util/clock.h"
#include "util/operator.h"
#include "util/quiet_operator.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

using namespace analyzer;

// Answers the set-up's questions and prints what it is told.
class GalleryOperator final : public QuietOperator {
public:
    GalleryOperator() {
        printTo = stdout;
        handleEvents = true;
    }
    bool InputQuery(const QString&, const QString& prompt, QString& value) override {
        std::printf("asked: %s [%s]\n", qPrintable(prompt), qPrintable(value));
        return true; // takes what is proposed
    }
    void SetStatus(const QString& text) override { std::printf("status: %s\n", qPrintable(text)); }
};

// The main window as the actions see it: a plain window.
class PlainHost final : public MainWindowHost {
public:
    QWidget& Window() override { return window; }
    QAction* Item(QAnyStringView) const override { return nullptr; }
    void SetAnalyzerItemsEnabled(bool) override {}

    QWidget window;
};

// Pauses of the gallery take no time.
class QuickClock final : public Clock {
public:
    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int) override {}
    QDate localDate() const override { return real_.localDate(); }

private:
    SystemClock real_;
};

// Runs `act` once the modal window is open.
void WhenShown(QWidget* window, std::function<void()> act) {
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, act] {
        if (window->isVisible()) {
            timer->stop();
            act();
        }
    });
    timer->start(50);
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& out = arguments.outputFolder;
    GalleryOperator op;
    QuickClock clock;
    Session session(op, clock, ProgramPaths::For(out + "/analyzer", out + "/", {}));
    session.settings.NextAnalyzerNumber = 100124;
    DemoAnalyzer demo;
    QString error;
    if (!demo.Start(session.link, &error)) {
        std::fprintf(stderr, "demo analyzer: %s\n", qPrintable(error));
        return 1;
    }

    PlainHost host;
    QWidget& mainWindow = host.window;
    mainWindow.setWindowTitle(QStringLiteral("Корвален 12.05.17"));
    mainWindow.setGeometry(20, 20, 1005, 632);
    mainWindow.show();
    ServiceActions actions(session.ForService(), host);

    WhenShown(actions.ServInfo2, [&] {
        test::Settle(300);
        test::SavePicture(actions.ServInfo2->grab(), out + "/servinfo2.png");
        actions.ServInfo2->close();
    });
    actions.MenuItem84Click();

    WhenShown(actions.Form2, [&] {
        actions.Form2->ComboBox1->setCurrentIndex(0);
        test::Settle(300);
        test::SavePicture(actions.FSetup->grab(), out + "/fsetup.png");
        test::SavePicture(actions.Form2->grab(), out + "/form2.png");
        Q_EMIT actions.Form2->LumColorPanel1->clicked();
    });
    actions.MenuItem80Click();
    std::printf("written to %s\n", qPrintable(out));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("OUTPUT_DIR"), DrawGallery);
}
