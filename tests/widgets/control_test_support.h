#pragma once

#include "util/clock.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace analyzer::test {

// A clock whose pauses take no time but are recorded; onPause runs inside each pause, while the
// control still shows the look it paused on.
class RecordingClock final : public Clock {
public:
    int64_t monotonicMs() const override { return real_.monotonicMs(); }
    void sleepStep() override { real_.sleepStep(); }
    void pause(int milliseconds) override {
        pauses.push_back(milliseconds);
        if (onPause) {
            onPause();
        }
    }
    QDate localDate() const override { return real_.localDate(); }

    std::vector<int> pauses;
    std::function<void()> onPause;

private:
    SystemClock real_;
};

// What the widget paints now.
inline QImage Snapshot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The darkest pixel in a region: the colour of the strokes of dark text on a light background.
inline QColor DarkestPixel(const QImage& image, const QRect& region) {
    QColor darkest(255, 255, 255);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < darkest.red() + darkest.green() + darkest.blue()) {
                darkest = c;
            }
        }
    }
    return darkest;
}

// The leftmost column in a region holding a pixel other than the background.
inline int FirstInkColumn(const QImage& image, const QRect& region, const QColor& background) {
    for (int x = region.left(); x <= region.right(); ++x) {
        for (int y = region.top(); y <= region.bottom(); ++y) {
            if (image.pixelColor(x, y) != background) {
                return x;
            }
        }
    }
    return -1;
}

} // namespace analyzer::test
