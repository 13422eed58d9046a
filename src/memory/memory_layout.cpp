/*
 * Gives meaning to the raw bytes of the analyzer memory. MemoryByteName goes from an address to a
 * label for the dump view, DecodeRecordPage turns one 64-byte record page into fields, and
 * PlacePackedRecords puts records that arrive back to back onto their own pages. Numbers of
 * several bytes are stored high byte first throughout. The functions keep no state: they work from
 * their arguments and the constant tables here.
 */
#include "memory/memory_layout.h"

#include <algorithm>

namespace analyzer {

namespace {

// Decides how a value is printed: Number as unsigned decimal, Flag as True for anything but zero,
// Signed as a 16-bit two's complement number.
enum class FieldKind { Number, Flag, Signed };

// One named field: width bytes from address on, read as a single number.
struct ServiceField {
    int address;
    int width;
    const char* label;
    FieldKind kind;
};

// The service fields of the memory with the names the dump view shows.
constexpr std::array<ServiceField, 15> ServiceFields{{
    {MemoryAddress::ClockSetDay, 1, "День установки даты", FieldKind::Number},
    {MemoryAddress::ClockSetDay + 1, 1, "Месяц установки даты", FieldKind::Number},
    {MemoryAddress::ClockSetDay + 2, 1, "Год установки даты", FieldKind::Number},
    {MemoryAddress::WriteDelayFlag, 1, "Признак задержки для ПЗУ", FieldKind::Flag},
    {MemoryAddress::ActiveRecordCount, 2, "Счетчик активных записей", FieldKind::Number},
    {MemoryAddress::MadeDay, 1, "День изготовления анализатора", FieldKind::Number},
    {MemoryAddress::MadeDay + 1, 1, "Месяц изготовления анализатора", FieldKind::Number},
    {MemoryAddress::MadeDay + 2, 1, "Год изготовления анализатора", FieldKind::Number},
    {MemoryAddress::ClockDisplayFlag, 1, "Флаг индикации параметров часовой микросхемы",
     FieldKind::Flag},
    {MemoryAddress::VirtualSpeedFlag, 1, "Флаг виртуализации скорости коррозии", FieldKind::Flag},
    {MemoryAddress::SerialNumber, 3, "Серийный номер анализатора", FieldKind::Number},
    {MemoryAddress::ClockResetFlag, 1, "Флаг требования переустановки времени", FieldKind::Flag},
    {MemoryAddress::ReferenceVoltage, 2, "Опорное напряжение АЦП", FieldKind::Number},
    {MemoryAddress::OscillatorFrequency, 3, "Частота часового генератора, умноженная на 100",
     FieldKind::Number},
    {MemoryAddress::ClockCorrection, 2, "Корректирующий временной коэффициент", FieldKind::Signed},
}};

// Labels of the record page bytes 48 to 63 (offset 48 first); nullptr where a byte has none.
constexpr std::array<const char*, 16> PageTailLabels{
    "ИНН индикатора [",
    "ИНН индикатора [",
    "ИНН индикатора [",
    "Количество ЭИ [",
    "Толщина ЭИ [",
    "Толщина ЭИ [",
    "Год выпуска ИКП [",
    "Месяц выпуска ИКП [",
    "День выпуска ИКП [",
    "Толщина первого ЭИ монолита [",
    "Толщина первого ЭИ монолита [",
    "Шаг изменения толщины ЭИ монолита [",
    "Шаг изменения толщины ЭИ монолита [",
    nullptr,
    nullptr,
    "Признак неисправности ИКП [",
};

// Indexed by the byte's place within a stored date: year, month, day.
constexpr std::array<const char*, 3> InitLabels{
    "Год инициализации ИКП [", "Месяц инициализации ИКП [", "День инициализации ИКП ["};
constexpr std::array<const char*, 3> ElementLabels{"Год активации ЭИ [", "Месяц активации ЭИ [",
                                                   "День активации ЭИ ["};

QString serviceValue(const MemoryImage& image, const ServiceField& field) {
    uint32_t value = 0;
    for (int i = 0; i < field.width; ++i) {
        // Each step moves the earlier bytes up by eight bits: 0x01, 0x2C becomes 256 + 44 = 300.
        // The widest field has three bytes, so 32 bits hold it.
        value = (value << 8) | image[static_cast<size_t>(field.address + i)];
    }
    switch (field.kind) {
    case FieldKind::Flag:
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Signed:
        // The cast gives the right sign only for a field of two bytes, as the one Signed entry is:
        // 0xFFFE prints as -2.
        return QString::number(static_cast<int16_t>(value));
    case FieldKind::Number:
        break;
    }
    return QString::number(value);
}

// Takes the three bytes as they are stored, with no check that they form a real date.
DateSlot dateAt(std::span<const uint8_t, RecordPageSize> page, int offset) {
    const auto o = static_cast<size_t>(offset);
    return DateSlot{page[o], page[o + 1], page[o + 2]};
}

} // namespace

bool IsFreePage(std::span<const uint8_t, RecordPageSize> page) {
    // The identification number alone decides; other bytes left on the page do not make it
    // occupied.
    return BigEndian24(page, PageOffset::IdNumber) == 0;
}

bool IsMonolithPage(std::span<const uint8_t, RecordPageSize> page) {
    return BigEndian16(page, PageOffset::FirstThickness) != 0;
}

// Decodes whatever the page holds, a free one included, so a caller has to look at IsFree before
// relying on the other fields.
DecodedPage DecodeRecordPage(std::span<const uint8_t, RecordPageSize> page) {
    DecodedPage d;
    d.IdNumber = BigEndian24(page, PageOffset::IdNumber);
    d.InitDate = dateAt(page, PageOffset::InitDate);
    for (int n = 1; n <= 15; ++n) {
        // Offset 0 holds the initialisation date, so element n starts at 3 * n: element 1 at 3,
        // element 15 at 45 to 47, just before the identification number.
        d.ElementDates[static_cast<size_t>(n - 1)] = dateAt(page, 3 * n);
    }
    d.ElementCount = page[PageOffset::ElementCount];
    d.ElementThickness = BigEndian16(page, PageOffset::ElementThickness);
    d.MadeDate = dateAt(page, PageOffset::MadeDate);
    d.FirstThickness = BigEndian16(page, PageOffset::FirstThickness);
    d.ThicknessStep = BigEndian16(page, PageOffset::ThicknessStep);
    d.IsMonolith = IsMonolithPage(page);
    d.IsFree = IsFreePage(page);
    return d;
}

// The checks go from special to general: the signature range, the service fields, the activity
// flags, and only then the division into record pages. An address that none of them names gives an
// empty string.
QString MemoryByteName(const MemoryImage& image, int address) {
    if (address < 0 || address >= MemorySize) {
        return {};
    }
    if (address >= SignatureFirst && address <= SignatureLast) {
        return {};
    }
    for (const auto& field : ServiceFields) {
        // Any byte of a wide field matches, so each of the three serial number bytes shows the
        // whole number and not its own part.
        if (address >= field.address && address < field.address + field.width) {
            return QString::fromUtf8(field.label) + QStringLiteral(" = ") +
                   serviceValue(image, field);
        }
    }
    if (address >= ActivityFlagsFirst && address <= ActivityFlagsLast) {
        return QStringLiteral("Массив признаков активности записи");
    }
    // From here on the address must lie on a record page, or the division below would name pages
    // that do not exist.
    if (address >= RecordAreaSize) {
        return {};
    }
    // Pages count from 0. Address 100 is page 1, offset 36, hence element 12, part 0: "Год
    // активации ЭИ [1:12]".
    const int page = address / RecordPageSize;
    const int offset = address % RecordPageSize;
    if (offset < 3) {
        return QString::fromUtf8(InitLabels[static_cast<size_t>(offset)]) + QString::number(page) +
               QLatin1Char(']');
    }
    if (offset <= 47) {
        const int element = offset / 3;
        const int part = offset - 3 * element;
        return QString::fromUtf8(ElementLabels[static_cast<size_t>(part)]) + QString::number(page) +
               QLatin1Char(':') + QString::number(element) + QLatin1Char(']');
    }
    // Offsets 48 to 63 remain here, exactly the 16 entries of the table.
    const char* label = PageTailLabels[static_cast<size_t>(offset - 48)];
    if (label == nullptr) {
        return {};
    }
    return QString::fromUtf8(label) + QString::number(page) + QLatin1Char(']');
}

// Lists the flagged pages in rising order, at most activeCount of them. With fewer flags set than
// the count says the list is shorter, and a count of zero or less gives an empty one.
std::vector<int> PackedRecordPages(const ActivityFlags& flags, int activeCount) {
    std::vector<int> pages;
    for (int page = 0; page < RecordPageCount && static_cast<int>(pages.size()) < activeCount;
         ++page) {
        if (flags[static_cast<size_t>(page)] != 0) {
            pages.push_back(page);
        }
    }
    return pages;
}

// The k-th packed record belongs to the k-th flagged page. With pages 0, 2 and 5 flagged, packed
// bytes 64 to 127 go to page 2, at offset 128. Pages that receive nothing stay zero, which
// IsFreePage takes as free.
RecordArea PlacePackedRecords(const ActivityFlags& flags, int activeCount,
                              std::span<const uint8_t> packed) {
    RecordArea area{};
    const auto pages = PackedRecordPages(flags, activeCount);
    for (size_t k = 0; k < pages.size(); ++k) {
        const size_t from = k * RecordPageSize;
        // Packed data that ends early stops the copying at the last whole record; a partial one is
        // not placed.
        if (from + RecordPageSize > packed.size()) {
            break;
        }
        std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(from), RecordPageSize,
                    area.begin() + static_cast<std::ptrdiff_t>(pages[k]) * RecordPageSize);
    }
    return area;
}

} // namespace analyzer
