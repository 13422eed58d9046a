#include "analysis/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace analyzer {

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5) {
        return down + 1.0;
    }
    if (fraction < 0.5) {
        return down;
    }
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int64_t RoundToInt(double value) {
    const double r = RoundHalfEven(value);
    if (std::isnan(r)) {
        return 0;
    }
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
    return static_cast<uint16_t>(static_cast<uint64_t>(RoundToInt(value)) & 0xFFFFu);
}

QString FixedText(double value, int width, int decimals) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    QString text = result.ec == std::errc{}
                       ? QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer))
                       : QStringLiteral("?");
    if (text.size() < width) {
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    }
    return text;
}

QString TrimmedLabelText(double value) {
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
