#pragma once

#include <cstdint>

namespace analyzer {

// The program's colour form: 0x00BBGGRR, as the settings file stores it (in decimal).
using ColorValue = uint32_t;

// The 0x00BBGGRR value of red, green and blue bytes.
constexpr ColorValue ColorValueFromRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return ColorValue(red) | (ColorValue(green) << 8) | (ColorValue(blue) << 16);
}

// Colours the windows and controls use by name.
constexpr ColorValue clBlack = 0x000000;
constexpr ColorValue clMaroon = 0x000080;
constexpr ColorValue clGreen = 0x008000;
constexpr ColorValue clOlive = 0x008080;
constexpr ColorValue clNavy = 0x800000;
constexpr ColorValue clPurple = 0x800080;
constexpr ColorValue clTeal = 0x808000;
constexpr ColorValue clGray = 0x808080;
constexpr ColorValue clSilver = 0xC0C0C0;
constexpr ColorValue clRed = 0x0000FF;
constexpr ColorValue clLime = 0x00FF00;
constexpr ColorValue clYellow = 0x00FFFF;
constexpr ColorValue clBlue = 0xFF0000;
constexpr ColorValue clFuchsia = 0xFF00FF;
constexpr ColorValue clAqua = 0xFFFF00;
constexpr ColorValue clWhite = 0xFFFFFF;
constexpr ColorValue clSkyBlue = 0xF0CAA6;

} // namespace analyzer
