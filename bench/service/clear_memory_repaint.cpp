// How current the main window stays while the analyzer's memory is cleared: 500 exchanges
// against the simulated analyzer at the real line speed, the two questions answered "Ok". The
// figure is the longest time in which the window could not repaint what it needed (an exposed
// area, a changed status text), as a share of one 16 ms frame; target 6 (100 ms).
#include "frame_ratio_reporter.h"
#include "shell/demo_analyzer.h"
#include "shell/main_window.h"
#include "util/clock.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace analyzer {
namespace {

// Keeps one repaint of the main window waiting and notes each time the window's pending repaints
// are done from its events, as an exposed area or a changed text is repainted: the gaps between
// those moments are the times the window could not repaint. A repaint the program forces on the
// spot (QWidget::repaint) does not count: it paints the window's own changes but handles no
// exposed area or closed window over it.
class RepaintWatch final : public QObject {
public:
    explicit RepaintWatch(QWidget& window) : window_(window) {
        qApp->installEventFilter(this);
        clock_.start();
    }
    ~RepaintWatch() override { qApp->removeEventFilter(this); }

    void Start() {
        times_.clear();
        times_.push_back(clock_.elapsed());
        AskForRepaint();
    }
    void Stop() { times_.push_back(clock_.elapsed()); }
    qint64 LongestGapMs() const {
        qint64 longest = 0;
        for (size_t i = 1; i < times_.size(); ++i) {
            longest = std::max(longest, times_[i] - times_[i - 1]);
        }
        return longest;
    }
    size_t Repaints() const { return times_.size() - 2; }
    qint64 DurationMs() const { return times_.back() - times_.front(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && asked_ &&
            (watched == &window_ || watched == static_cast<QObject*>(window_.windowHandle()))) {
            asked_ = false;
            // Taken from the event queue only if it comes in a pass of the event loop: the
            // next ask goes out from there.
            QTimer::singleShot(0, this, [this] {
                times_.push_back(clock_.elapsed());
                AskForRepaint();
            });
        }
        return false;
    }

private:
    void AskForRepaint() {
        asked_ = true;
        window_.update(0, 0, 1, 1);
    }

    QWidget& window_;
    QElapsedTimer clock_;
    std::vector<qint64> times_;
    bool asked_ = false;
};

} // namespace
} // namespace analyzer

int main(int argc, char** argv) {
    using namespace analyzer;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SystemClock clock;
    TMain window(clock, ProgramPaths::For(QApplication::applicationFilePath(), dir.path(), {}));
    window.SetUnattended(true); // the questions are answered "Ok", the messages printed
    DemoAnalyzer demo;
    QString error;
    if (!demo.Start(window.session().link, &error)) {
        std::fprintf(stderr, "clear_memory_repaint: %s\n", qUtf8Printable(error));
        return 1;
    }
    window.show();
    QApplication::processEvents();
    // The analyzer found first, as an operator's first command finds it.
    window.Item("MenuItem18")->trigger();

    RepaintWatch watch(window);
    QApplication::processEvents();
    watch.Start();
    window.Item("MenuItem25")->trigger(); // MenuItem25 "Удалить данные из памяти анализатора"
    watch.Stop();

    const double longest = static_cast<double>(watch.LongestGapMs());
    std::printf("clearing the memory took %lld ms, %zu repaints of the main window\n",
                static_cast<long long>(watch.DurationMs()), watch.Repaints());
    std::printf("%-36s ratio to a 16 ms frame: %.3f (longest gap %.0f ms, target 6)\n",
                "ClearMemoryLongestRepaintGap", longest / 1000.0 / FrameSeconds, longest);
    return 0;
}
