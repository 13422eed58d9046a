/*
 * Rounds figures and turns them into text that does not depend on the locale. The integer forms
 * all start from RoundHalfEven, and the text forms all pass through AppendFixed, which formats and
 * pads into a byte array.
 */
#include "analysis/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace analyzer {

double RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest with ties to even; the program
    // never changes it.
    return std::nearbyint(value);
}

int64_t RoundToInt(double value) {
    const double r = RoundHalfEven(value);
    // NaN fails both range comparisons below, and casting it to an integer would be undefined.
    if (std::isnan(r)) {
        return 0;
    }
    // Slightly below 2^63 (about 9.22e18), so the final cast cannot overflow; 1e19 and infinity
    // both give 9000000000000000000.
    constexpr double limit = 9.0e18;
    if (r >= limit) {
        return static_cast<int64_t>(limit);
    }
    if (r <= -limit) {
        return -static_cast<int64_t>(limit);
    }
    return static_cast<int64_t>(r);
}

uint16_t RoundToUInt16(double value) {
    // -1 becomes 65535 and 65537 becomes 1.
    return static_cast<uint16_t>(static_cast<uint64_t>(RoundToInt(value)) & 0xFFFFu);
}

void AppendFixed(QByteArray& out, double value, int width, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        out += '?';
        return;
    }
    const auto length = static_cast<int>(result.ptr - buffer);
    if (length < width) {
        out.append(width - length, ' ');
    }
    out.append(buffer, length);
}

QString FixedText(double value, int width, int decimals) {
    QByteArray text;
    AppendFixed(text, value, width, decimals);
    return QString::fromLatin1(text);
}

QString TrimmedLabelText(double value) {
    // 12.5 is formatted as "12.500" and cut to "12.5"; -0.0001 gives "-0.000", then "-0", hence
    // the last check.
    QString text = FixedText(value, 6, 3).trimmed();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

} // namespace analyzer
