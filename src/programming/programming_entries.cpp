/*
 * Turns the text typed for a new indicator into a checked IndicatorIdentity, or into the warning
 * for the first bad entry. ReadProgrammingEntries passes each text to UnsignedInRange or
 * SignedInt32; both trim blanks and leave the digits to PlainDigits, so they agree on what a
 * number is.
 */
#include "programming/programming_entries.h"

#include <limits>

namespace analyzer {

namespace {

constexpr uint32_t FewestElements = 2;
constexpr uint32_t MostElements = 16;
constexpr uint32_t ThinnestElement = 50;  // micrometres
constexpr uint32_t ThickestElement = 300; // micrometres
constexpr uint32_t NumberMask = 0xFFFFFF; // the indicator keeps 24 bits of its number

// Up to ten ASCII digits as a number; anything else, or more digits, is nullopt.
std::optional<uint64_t> PlainDigits(QStringView digits) {
    // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits.
    if (digits.isEmpty() || digits.size() > 10) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<uint32_t> UnsignedInRange(const QString& text, uint32_t lowest, uint32_t highest) {
    const auto value = PlainDigits(QStringView(text).trimmed());
    // The range is checked on the 64-bit value, before narrowing: 4294967298 would become 2 as a
    // uint32_t and pass for an element count.
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
}

std::optional<int32_t> SignedInt32(const QString& text) {
    QStringView digits = QStringView(text).trimmed();
    bool negative = false;
    if (!digits.isEmpty() &&
        (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        // One sign is taken off; "--5", "- 5" and a lone "-" then fail in PlainDigits.
        digits = digits.mid(1);
    }
    const auto magnitude = PlainDigits(digits);
    if (!magnitude) {
        return std::nullopt;
    }
    // Negating in 64 bits lets -2147483648 through, while 2147483648 is refused.
    const int64_t value =
        negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::variant<IndicatorIdentity, QString> ReadProgrammingEntries(const ProgrammingEntries& entries) {
    IndicatorIdentity identity;
    const auto count = UnsignedInRange(entries.elementCount, FewestElements, MostElements);
    if (!count) {
        return QStringLiteral("Не введено или неверное количество ИЭ ИКП");
    }
    identity.elementCount = static_cast<uint8_t>(*count);
    const auto thickness =
        UnsignedInRange(entries.elementThickness, ThinnestElement, ThickestElement);
    if (!thickness) {
        return QStringLiteral("Не введена или неверная толщина ИЭ ИКП");
    }
    identity.elementThickness = static_cast<uint16_t>(*thickness);
    const auto number = SignedInt32(entries.indicatorNumber);
    if (!number) {
        return QStringLiteral("Не введен или неверный номер ИКП");
    }
    // Higher bits are dropped without a warning: 16777217 is kept as 1, and -1 as 16777215.
    identity.number = static_cast<uint32_t>(*number) & NumberMask;
    // Without the monolith mark the first thickness is not looked at, so a bad text there refuses
    // nothing.
    if (entries.monolith) {
        const auto first =
            UnsignedInRange(entries.firstThickness, ThinnestElement, ThickestElement);
        if (!first) {
            return QStringLiteral("Не введен или неверный шаг толщины ИЭ ИКП");
        }
        identity.firstThickness = static_cast<uint16_t>(*first);
    }
    return identity;
}

} // namespace analyzer
