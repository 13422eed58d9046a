#pragma once

#include "programming/indicator_image.h"

#include <QString>

#include <optional>
#include <variant>

namespace analyzer {

// What the engineer typed into the programming window.
struct ProgrammingEntries {
    QString elementCount;     // including the zero element
    QString elementThickness; // micrometres
    QString indicatorNumber;
    QString firstThickness; // micrometres; read only for a monolith
    bool monolith = true;
};

// The typed identity of a new indicator, or the warning that refuses the first bad entry. The
// entries are checked in the order count, thickness, number, first-element thickness.
std::variant<IndicatorIdentity, QString> ReadProgrammingEntries(const ProgrammingEntries& entries);

// A whole number of plain decimal digits within [lowest, highest]; blanks around it are allowed.
std::optional<uint32_t> UnsignedInRange(const QString& text, uint32_t lowest, uint32_t highest);
// A decimal number that fits a signed 32-bit integer, an optional sign first.
std::optional<int32_t> SignedInt32(const QString& text);

} // namespace analyzer
