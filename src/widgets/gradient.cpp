/*
 * Blends a list of colours into one-pixel lines and paints rectangles with them.
 * ForEachGradientLine works out positions and colours and hands each line to a callback:
 * GradientLines collects them, FillGradient paints them. PaintParameterGradient sits on top,
 * choosing between a plain fill and a gradient from a control's settings.
 */
#include "widgets/gradient.h"

#include <QPainter>

#include <stdexcept>

namespace analyzer {

namespace {

// span / segments rounded to the nearest integer, a half to the even neighbour.
int RoundHalfEven(int span, int segments) {
    // C++ division truncates toward zero, so a negative remainder is shifted to make this a floor:
    // -7 / 2 becomes -4 with remainder 1.
    int quotient = span / segments;
    int remainder = span % segments;
    if (remainder < 0) {
        quotient -= 1;
        remainder += segments;
    }
    // The doubled remainder is compared with the divisor to stay in integers. On a tie only an odd
    // quotient moves up: 5 / 2 gives 2, while 7 / 2 gives 4.
    if (2 * remainder > segments || (2 * remainder == segments && quotient % 2 != 0)) {
        quotient += 1;
    }
    return quotient;
}

uint8_t ColorByte(ColorValue value, int shift) {
    return uint8_t((value >> shift) & 0xFF);
}

// The blend of one byte at step j of m: the integer part of (to - from) * j / m + from. The exact
// quotient is never negative, so integer division truncates as the definition asks.
uint8_t BlendByte(uint8_t from, uint8_t to, int64_t step, int64_t steps) {
    // Multiplying before dividing keeps the precision: from 200 to 100 at step 1 of 3 is (600 -
    // 100) / 3 = 166.
    return uint8_t((int64_t(from) * steps + (int64_t(to) - int64_t(from)) * step) / steps);
}

template <typename Draw>
void ForEachGradientLine(int span, std::span<const ColorValue> colors, Draw&& draw) {
    if (colors.size() < 2) {
        throw std::runtime_error("Ошибка смешения цветов.");
    }
    const int segments = int(colors.size()) - 1;
    const int length = RoundHalfEven(span, segments);
    for (int i = 0; i < segments; ++i) {
        // The last segment takes whatever rounding left over, so that it ends on span - 1. A span
        // of 101 with four colours has length 34, and its segments run 0 to 34, 34 to 68 and 68 to
        // 100. A negative count draws nothing.
        int steps = (i == segments - 1) ? span - i * length - 1 : length;
        // BlendByte divides by steps, so zero must not reach it.
        if (steps == 0) {
            steps = 1;
        }
        const ColorValue from = colors[size_t(i)];
        const ColorValue to = colors[size_t(i) + 1];
        for (int j = 0; j <= steps; ++j) {
            draw(GradientLine{i * length + j,
                              BlendByte(ColorByte(from, 0), ColorByte(to, 0), j, steps),
                              BlendByte(ColorByte(from, 8), ColorByte(to, 8), j, steps),
                              BlendByte(ColorByte(from, 16), ColorByte(to, 16), j, steps)});
        }
    }
}

} // namespace

QColor ToQColor(ColorValue value) {
    return QColor(ColorByte(value, 0), ColorByte(value, 8), ColorByte(value, 16));
}

// Alpha is dropped, as the colour form has no place for it.
ColorValue ColorValueFromQColor(const QColor& color) {
    return ColorValueFromRgb(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

std::vector<GradientLine> GradientLines(int span, std::span<const ColorValue> colors) {
    std::vector<GradientLine> lines;
    ForEachGradientLine(span, colors, [&](const GradientLine& line) { lines.push_back(line); });
    return lines;
}

void FillGradient(QPainter& painter, int left, int top, int right, int bottom, bool horizontal,
                  std::span<const ColorValue> colors) {
    const int span = horizontal ? right - left : bottom - top;
    // A line runs across the whole rectangle and leaves out its end point.
    const int across = horizontal ? bottom - top : right - left;
    ForEachGradientLine(span, colors, [&](const GradientLine& line) {
        // Tested for each line and not up front, so too few colours still throw when the rectangle
        // has no breadth.
        if (across <= 0) {
            return;
        }
        const QColor color(line.red, line.green, line.blue);
        if (horizontal) {
            painter.fillRect(left + line.position, top, 1, across, color);
        } else {
            painter.fillRect(left, top + line.position, across, 1, color);
        }
    });
}

void PaintParameterGradient(QPainter& painter, int width, int height,
                            const GradientParameters& parameters) {
    PaintParameterGradient(painter, 0, 0, width, height, parameters);
}

void PaintParameterGradient(QPainter& painter, int left, int top, int right, int bottom,
                            const GradientParameters& parameters) {
    int count = parameters.Colors;
    // Negative counts also fall back to one colour. Past this point count is 1 to 6, which keeps
    // the span below inside the array and spares FillGradient a count it would throw on.
    if (count <= 0 || count > 6) {
        count = 1;
    }
    if (count == 1) {
        painter.fillRect(left, top, right - left, bottom - top, ToQColor(parameters.Color1));
        // Later text is drawn without a background.
        painter.setBrush(Qt::NoBrush);
        return;
    }
    // The span does not own its colours, so the array needs a name that lives through the call.
    const std::array<ColorValue, 6> colors = parameters.colorArray();
    FillGradient(painter, left, top, right, bottom, parameters.GradHor,
                 std::span<const ColorValue>(colors.data(), size_t(count)));
}

} // namespace analyzer
