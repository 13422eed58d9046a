#include "util/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace analyzer {

double RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest with ties to even; the program
    // never changes it.
    return std::nearbyint(value);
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

namespace {

// Whether the value lies exactly half way between two texts of that many decimals. A double is
// a binary fraction, so it is such a tie exactly when value x 2^(decimals + 1) is an odd whole
// number (2.675, stored a little below, is none).
bool IsExactTie(double value, int decimals) {
    if (decimals < 0 || !std::isfinite(value)) {
        return false;
    }
    const double scaled = std::ldexp(std::fabs(value), decimals + 1);
    return std::isfinite(scaled) && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

// The text of an exact tie, rounded away from zero: its exact digits, one more than asked for
// (the last a 5), with that digit dropped and one added to the rest.
int TieAwayFromZero(char* buffer, size_t size, double value, int decimals) {
    const auto result =
        std::to_chars(buffer, buffer + size, value, std::chars_format::fixed, decimals + 1);
    if (result.ec != std::errc{}) {
        return -1;
    }
    int length = static_cast<int>(result.ptr - buffer) - 1; // the 5 dropped
    if (decimals == 0) {
        --length; // and the point before it
    }
    const int first = buffer[0] == '-' ? 1 : 0;
    int i = length - 1;
    for (; i >= first; --i) {
        if (buffer[i] == '.') {
            continue;
        }
        if (buffer[i] != '9') {
            ++buffer[i];
            break;
        }
        buffer[i] = '0';
    }
    if (i < first) { // 9.95 -> 10.0: a new leading digit
        std::memmove(buffer + first + 1, buffer + first, static_cast<size_t>(length - first));
        buffer[first] = '1';
        ++length;
    }
    return length;
}

} // namespace

void AppendFixed(QByteArray& out, double value, int width, int decimals, Ties ties) {
    // A not-a-number read from a file is "nan" whatever its sign bit.
    if (std::isnan(value)) {
        value = std::fabs(value);
    }
    char buffer[400];
    int length = -1;
    if (ties == Ties::AwayFromZero && value == 0.0) {
        value = 0.0; // a negative zero is written as zero
    }
    if (ties == Ties::AwayFromZero && IsExactTie(value, decimals)) {
        length = TieAwayFromZero(buffer, sizeof buffer - 1, value, decimals);
    } else {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, decimals);
        if (result.ec == std::errc{}) {
            length = static_cast<int>(result.ptr - buffer);
        }
    }
    if (length < 0) {
        out += '?';
        return;
    }
    if (length < width) {
        out.append(width - length, ' ');
    }
    out.append(buffer, length);
}

QString FixedText(double value, int width, int decimals, Ties ties) {
    QByteArray text;
    AppendFixed(text, value, width, decimals, ties);
    return QString::fromLatin1(text);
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
