// Watches what the X server shows of one window, as a person looking at the screen would:
// every few milliseconds it grabs the window's area and prints the time (the system's monotonic
// clock, in ms) and a hash of each region asked for. Stops when it is terminated.
//   screen_watch WINDOW-ID INTERVAL-MS X,Y,W,H [X,Y,W,H ...]
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <time.h>
#include <vector>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: screen_watch WINDOW-ID INTERVAL-MS X,Y,W,H ...\n");
        return 2;
    }
    const WId window = arguments[1].toULongLong();
    const int interval = arguments[2].toInt();
    std::vector<QRect> regions;
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QStringList part = arguments[i].split(',');
        if (part.size() != 4) {
            return 2;
        }
        regions.emplace_back(part[0].toInt(), part[1].toInt(), part[2].toInt(), part[3].toInt());
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        const QImage shot = screen->grabWindow(window).toImage();
        std::printf("%lld", ms);
        for (const QRect& region : regions) {
            const QImage part = shot.copy(region);
            std::printf(" %zx", static_cast<size_t>(qHashBits(
                                    part.constBits(), static_cast<size_t>(part.sizeInBytes()))));
        }
        std::printf("\n");
        std::fflush(stdout);
    });
    timer.start(interval);
    return QGuiApplication::exec();
}
