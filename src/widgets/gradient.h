#pragma once

#include "util/colors.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace analyzer {

// The one conversion of the program's colour form to a QColor; the top byte is ignored.
QColor ToQColor(ColorValue value);
ColorValue ColorValueFromQColor(const QColor& color);

// One line of a gradient: its offset from the start of the span and its colour.
struct GradientLine {
    int position = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const GradientLine&, const GradientLine&) = default;
};

// The lines FillGradient draws over a span, in drawing order. The last line of a segment and the
// first line of the next share one position and colour. Needs at least two colours.
std::vector<GradientLine> GradientLines(int span, std::span<const ColorValue> colors);

// Blends the colours over the rectangle [left, right) x [top, bottom) with one-pixel lines.
// Horizontal: the colour changes along x (vertical stripes); otherwise from top to bottom.
// Throws std::runtime_error "Ошибка смешения цветов." when fewer than two colours are given.
void FillGradient(QPainter& painter, int left, int top, int right, int bottom, bool horizontal,
                  std::span<const ColorValue> colors);

// The gradient colours of a control: Color1 .. Color6, how many take part, and the direction.
struct GradientParameters {
    ColorValue Color1 = clGray;
    ColorValue Color2 = clWhite;
    ColorValue Color3 = clGray;
    ColorValue Color4 = clGray;
    ColorValue Color5 = clGray;
    ColorValue Color6 = clGray;
    int Colors = 3;
    bool GradHor = false;

    std::array<ColorValue, 6> colorArray() const {
        return {Color1, Color2, Color3, Color4, Color5, Color6};
    }
};

// Fills (0, 0, width, height) with a control's colours: Color1 alone when Colors is 1, 0 or
// above 6, otherwise the gradient of Color1 .. Color<Colors>.
void PaintParameterGradient(QPainter& painter, int width, int height,
                            const GradientParameters& parameters);
// The same over the rectangle [left, right) x [top, bottom).
void PaintParameterGradient(QPainter& painter, int left, int top, int right, int bottom,
                            const GradientParameters& parameters);

} // namespace analyzer
