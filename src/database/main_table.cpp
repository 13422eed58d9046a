#include "database/main_table.h"

#include "database/database_context.h"
#include "database/database_state.h"
#include "database/database_texts.h"
#include "util/dates.h"
#include "util/number_text.h"
#include "util/operator.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace analyzer {

namespace {

struct ColumnInfo {
    const char* title;
    const char* hint;
    int extraWidth; // added to the title's text width; column 0 is fixed, column 6 takes the rest
};

// The index is the column number; ColumnWidths reads extraWidth for columns 1 to 5 only.
constexpr std::array<ColumnInfo, GridColumnCount> Columns{{
    {"ПП", "Порядковый номер", 0},
    {"Идент. номер", "Идентификационный номер индикатора", 25},
    {"Дата иниц.", "Дата инициализации индикатора", 25},
    {"Процесс", "Степень износа индикатора", 20},
    {"Толщина трубы", "Толщина стенки защищаемой трубы", 25},
    {"№ АИКП", "Номер анализатора", 11},
    {"Дополнительная информация", "Текстовая информация об индикаторе", 0},
}};

constexpr int NumberColumnWidth = 50;
constexpr int ScrollBarAllowance = 22;

int32_t dayOf(const DateSlot& d) {
    return DayNumber(d.Year, d.Month, d.Day);
}

// Wear in percent with halves rounded to even.
int wearPercent(int corroded, int elements) {
    return static_cast<int>(RoundToInt(corroded * 100.0 / elements));
}

QString paddedNumber(uint32_t number) {
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char(' '));
}

const IndicatorRecord& recordAt(const DatabaseContext& context, int gridRow) {
    const int row = (gridRow >= 1 && gridRow <= GridRowCount)
                        ? context.state.RowMap[static_cast<size_t>(gridRow)]
                        : 0;
    return context.state.IndicatorBase[row];
}

// "12", "  12", "-3.5", ".5", "1e3": a decimal number with a point, leading spaces allowed.
std::optional<double> parseDecimal(const QString& text) {
    // Leading spaces must pass because SetPipeWall offers a padded default: 4.5 is shown as "
    // 4.50" and may be confirmed unchanged. A decimal comma is refused.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^ *[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The pattern also admits exponents too large for a double, such as 1e999; they are turned
    // away here.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> parseWholeNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\+?\d+$)"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The pattern sets no limit on the number of digits; the conversion fails above 4294967295.
    const uint32_t value = text.toUInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ConsistencyResult RowIsConsistent(const IndicatorRecord& record) {
    ConsistencyResult result;
    const auto& slots = record.DateSlots;
    const int scanEnd = record.LastScanSlot();
    int last = 0;
    // Finds the highest slot with a date. If none is set, last stays 0 and the order check below
    // has nothing to compare.
    for (int k = scanEnd; k >= 0; --k) {
        if (slots[static_cast<size_t>(k)].IsSet()) {
            last = k;
            break;
        }
    }
    for (int j = 1; j <= last; ++j) {
        const int32_t previous = dayOf(slots[static_cast<size_t>(j - 1)]);
        const int32_t current = dayOf(slots[static_cast<size_t>(j)]);
        // Day 2920 is 30 December 2007: no indicator was activated before then.
        if (previous > current || current < 2920) {
            result.consistent = false;
        }
    }
    const int elements = record.IndicationElements();
    if (elements == 0) {
        // No indication elements: the record cannot describe a real indicator.
        result.consistent = false;
        return result;
    }
    // Uses the position of the last date, not the count of dates. The scan reaches slot N although
    // the elements end at N-1: with ElementCount 4 and a date in slot 4 this is 400 / 3, rounded
    // to 133, the case behind RowShade::Beyond.
    result.percent = wearPercent(last, elements);
    int count = 0;
    for (int k = 1; k <= scanEnd; ++k) {
        if (slots[static_cast<size_t>(k)].IsSet()) {
            ++count;
        }
    }
    if (count != last) {
        result.consistent = false; // a gap in the activation dates
    }
    // Without an initialisation date the elapsed time is not judged, and the verdict reached so
    // far stands.
    if (!record.InitDate.IsSet()) {
        return result;
    }
    const double years = (dayOf(slots[static_cast<size_t>(last)]) - dayOf(slots[0])) / 365.0;
    if (years < 0) {
        result.consistent = false;
    }
    // One day is 1/365, about 0.0027 years, so this branch means that not even one day lies
    // between slot 0 and the last date. Only a record without activation dates is then consistent.
    if (years < 0.001) {
        result.consistent = (count == 0);
    }
    return result;
}

// Counts the dates that are set, whereas RowIsConsistent uses the position of the last one. With 4
// elements and dates in slots 1 and 3 this shows 50 %, while the check computes 75 and reports the
// gap. Without a date of manufacture the wear shown is 0 %.
QString ProcessPercent(const IndicatorRecord& record) {
    const int elements = record.IndicationElements();
    if (elements == 0) {
        return {};
    }
    int corroded = 0;
    if (record.MadeDate.IsSet()) {
        for (int k = 1; k <= record.LastScanSlot(); ++k) {
            if (record.DateSlots[static_cast<size_t>(k)].IsSet()) {
                ++corroded;
            }
        }
    }
    return QStringLiteral(" ") +
           (record.IsMonolith != 0 ? QStringLiteral("М ") : QStringLiteral("П ")) +
           QString::number(wearPercent(corroded, elements)) + QStringLiteral(" %");
}

RowShade RowShadeOf(const IndicatorRecord& record) {
    if (!record.MadeDate.IsSet()) {
        return RowShade::Empty;
    }
    // The verdict must be tested before the percentage, which stays 0 for a record without
    // elements and would otherwise pass as NoWear.
    const auto check = RowIsConsistent(record);
    if (!check.consistent) {
        return RowShade::Error;
    }
    // One corroded element out of at most 15 already gives 7 percent, so 0 means that no
    // activation date is set.
    if (check.percent == 0) {
        return RowShade::NoWear;
    }
    if (check.percent < 100) {
        return RowShade::PartialWear;
    }
    return check.percent == 100 ? RowShade::FullWear : RowShade::Beyond;
}

ColorValue RowBackground(const ProgramSettings& settings, RowShade shade) {
    switch (shade) {
    case RowShade::Empty:
        return settings.ColorBack;
    case RowShade::Error:
        return settings.ColorErr;
    case RowShade::NoWear:
        return settings.ColorNew;
    case RowShade::PartialWear:
        return settings.ColorNorm;
    case RowShade::FullWear:
        return settings.ColorAll;
    case RowShade::Beyond:
        // Leaves the switch for the table's own colour below, which also serves as the result for
        // a value outside the enumeration.
        break;
    }
    return settings.GridColor;
}

QString ColumnTitle(int column) {
    return QString::fromUtf8(Columns.at(static_cast<size_t>(column)).title);
}

QString ColumnHint(int column) {
    return QString::fromUtf8(Columns.at(static_cast<size_t>(column)).hint);
}

QString ColumnHintStatus(int column) {
    return QStringLiteral("Колонка ") + QString::number(column + 1) + QStringLiteral(" - ") +
           ColumnHint(column);
}

std::array<int, GridColumnCount> ColumnWidths(const std::array<int, GridColumnCount>& titleWidths,
                                              int tableWidth) {
    std::array<int, GridColumnCount> widths{};
    widths[0] = NumberColumnWidth;
    int used = widths[0];
    for (size_t c = 1; c <= 5; ++c) {
        widths[c] = titleWidths[c] + Columns[c].extraWidth;
        used += widths[c];
    }
    // The text column takes what is left: with a table width of 900 and 500 used, it gets 900 -
    // 500 - 22 = 378.
    widths[6] = tableWidth - used - ScrollBarAllowance;
    return widths;
}

QString CenteredTitle(int column, int columnWidth, int titleWidth, int spaceWidth) {
    // A column 200 wide, a title of 100 and a space of 4 give 50 / 4 = 12, less one, so 11 spaces.
    // A zero space width would divide by zero, and a title wider than its column gets no spaces.
    const int spaces = spaceWidth > 0 ? ((columnWidth - titleWidth) / 2) / spaceWidth - 1 : 0;
    return QString(std::max(spaces, 0), QLatin1Char(' ')) + ColumnTitle(column);
}

QString CellText(const DatabaseContext& context, int gridRow, int column) {
    if (column != 0 && (gridRow < 1 || gridRow > GridRowCount ||
                        context.state.RowMap[static_cast<size_t>(gridRow)] == 0)) {
        return {};
    }
    return RecordCellText(recordAt(context, gridRow), gridRow, column);
}

QString RecordCellText(const IndicatorRecord& r, int gridRow, int column) {
    switch (column) {
    case 0:
        return QStringLiteral(" ") + QString::number(gridRow);
    case 1:
        return QStringLiteral(" ") + paddedNumber(r.IdNumber);
    case 2:
        return QStringLiteral(" ") + DateText(r.InitDate.Year, r.InitDate.Month, r.InitDate.Day);
    case 3:
        return r.ElementCount != 0 ? ProcessPercent(r) : QString();
    case 4:
        return r.PipeWall != 0.0
                   ? QStringLiteral(" ") + FixedText(r.PipeWall, 4, 2, Ties::AwayFromZero)
                   : QStringLiteral(" Не определена");
    case 5:
        return r.AnalyzerNumber != 0 ? QStringLiteral("  ") + QString::number(r.AnalyzerNumber)
                                     : QStringLiteral("   -");
    case 6:
        return QStringLiteral(" ") + r.InfoText();
    default:
        return {};
    }
}

namespace {

// The ordering key "    12-345" (the number padded to 6 characters, "-", the row) packed into
// 16 bytes, zero-padded, as two big-endian words: comparing the words compares the texts.
struct RowKey {
    uint64_t high = 0;
    uint64_t low = 0;
    int row = 0;

    // The row field is left out because its digits are already part of the key. That makes the
    // keys distinct, so std::sort meets no ties.
    bool operator<(const RowKey& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
};

// The longest text is ten digits, the dash and a four-digit row, 15 characters, which fits the 16
// bytes. Digits are produced from the lowest up and then copied in reverse.
RowKey makeKey(uint32_t number, int row) {
    std::array<char, 16> text{};
    size_t length = 0;
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    // A space sorts below the digits, so text order equals numeric order up to 999999. Longer
    // numbers compare as text: 1000000 comes before 999999.
    for (int pad = count; pad < 6; ++pad) {
        text[length++] = ' ';
    }
    while (count > 0) {
        text[length++] = digits[--count];
    }
    text[length++] = '-';
    count = 0;
    do {
        // The row is not padded, so among rows with the same number row 10 comes before row 9.
        digits[count++] = static_cast<char>('0' + row % 10);
        row /= 10;
    } while (row != 0);
    while (count > 0) {
        text[length++] = digits[--count];
    }
    RowKey key;
    for (size_t i = 0; i < 8; ++i) {
        key.high = (key.high << 8) | static_cast<uint8_t>(text[i]);
        key.low = (key.low << 8) | static_cast<uint8_t>(text[i + 8]);
    }
    // The loop above has divided row down to 0, so the caller fills in key.row itself.
    return key;
}

} // namespace

std::vector<int> TableOrder(const IndicatorBase& base) {
    std::vector<RowKey> keys;
    keys.reserve(GridRowCount);
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        const uint32_t number = base[row].IdNumber;
        if (number != 0) {
            RowKey key = makeKey(number, row);
            key.row = row;
            keys.push_back(key);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> rows;
    rows.reserve(keys.size());
    for (const RowKey& key : keys) {
        rows.push_back(key.row);
    }
    return rows;
}

void RefreshTable(const DatabaseContext& context) {
    const std::vector<int> order = TableOrder(context.state.IndicatorBase);
    context.state.RowMap.fill(0);
    for (size_t k = 0; k < order.size(); ++k) {
        context.state.RowMap[k + 1] = order[k];
    }
    if (context.state.MainTable != nullptr) {
        context.state.MainTable->TableRefreshed();
    }
}

void SelectGridRow(const DatabaseContext& context, int gridRow) {
    gridRow = std::clamp(gridRow, 1, GridRowCount);
    context.state.SelectedRow = context.state.RowMap[static_cast<size_t>(gridRow)];
    if (context.state.MainTable != nullptr) {
        context.state.MainTable->GridRowSelected(gridRow);
    }
}

int GridRowOfTableRow(const DatabaseContext& context, int tableRow) {
    if (tableRow == 0) {
        return 0;
    }
    for (int g = 1; g <= GridRowCount; ++g) {
        if (context.state.RowMap[static_cast<size_t>(g)] == tableRow) {
            return g;
        }
    }
    return 0;
}

QString SelectionStatus(const DatabaseContext& context, int gridRow) {
    const IndicatorRecord& r = recordAt(context, gridRow);
    return QString::number(gridRow) + QStringLiteral("  ") + QString::number(r.IdNumber) +
           QStringLiteral("  ") + r.InfoText();
}

QString ClickStatus(const DatabaseContext& context) {
    const IndicatorRecord& r = context.state.IndicatorBase[context.state.SelectedRow];
    return QString::number(r.IdNumber) + QStringLiteral("  ") + r.InfoText();
}

bool OpensRecordMenu(const DatabaseContext& context, int gridRow) {
    return recordAt(context, gridRow).InitDate.IsSet();
}

bool CanEditSelectedText(const DatabaseContext& context) {
    return context.state.SelectedRow != 0 &&
           context.state.IndicatorBase[context.state.SelectedRow].InitDate.IsSet();
}

void FindIndicator(const DatabaseContext& context) {
    const QString answer =
        context.op.InputBox(QStringLiteral("Найти индикатор"),
                            QStringLiteral("Введите идентификационный номер индикатора:"), {});
    if (answer.isEmpty()) {
        return;
    }
    const auto number = parseWholeNumber(answer);
    if (!number) {
        ShowCodeError(context, CodeNotADigit);
        return;
    }
    for (int g = 1; g <= GridRowCount; ++g) {
        const int row = context.state.RowMap[static_cast<size_t>(g)];
        if (row != 0 && context.state.IndicatorBase[row].IdNumber == *number) {
            SelectGridRow(context, g);
            return;
        }
    }
    context.op.MessageDialog({},
                             QStringLiteral("Индикатор №") + QString::number(*number) +
                                 QStringLiteral(" не найден."),
                             DialogType::Information, DialogButtons::Ok);
}

void SetPipeWall(const DatabaseContext& context) {
    IndicatorRecord& record = context.state.IndicatorBase[context.state.SelectedRow];
    const QString defaultText = FixedText(record.PipeWall, 5, 2, Ties::AwayFromZero);
    const QString answer =
        context.op.InputBox(QStringLiteral("Толщина стенки трубы"),
                            QStringLiteral("Введите толщину стенки трубы в мм для ИКП №") +
                                QString::number(record.IdNumber),
                            defaultText);
    if (answer.isEmpty()) {
        return;
    }
    const auto value = parseDecimal(answer);
    if (!value) {
        ShowCodeError(context, CodeNotADigit);
        return;
    }
    record.PipeWall = *value;
    RefreshTable(context);
}

void DeleteSelectedRecord(const DatabaseContext& context) {
    IndicatorRecord& record = context.state.IndicatorBase[context.state.SelectedRow];
    const int answer =
        context.op.MessageDialog({},
                                 QStringLiteral("Вы уверены, что хотите удалить запись ID=") +
                                     QString::number(record.IdNumber) + QStringLiteral(" ?"),
                                 DialogType::Confirmation, DialogButtons::YesNoCancel);
    if (answer != DialogResult::Yes) {
        return;
    }
    record.IdNumber = 0;
    record.MadeDate.Year = 0;
    record.InfoLength = 0;
    RefreshTable(context);
}

void ClearTableWindow(const DatabaseContext& context) {
    context.state.DatabaseLoaded = false;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        context.state.IndicatorBase[row].IdNumber = 0;
        context.state.IndicatorBase[row].MadeDate.Year = 0;
    }
    RefreshTable(context);
}

void StoreInfoText(const DatabaseContext& context, int tableRow, const QString& text) {
    context.state.IndicatorBase[tableRow].SetInfoTextBytes(
        Utf8Prefix(text.toUtf8(), IndicatorRecord::InfoTextCapacity));
    RefreshTable(context);
}

QByteArray Utf8Prefix(const QByteArray& utf8, int maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    // Index end is the first byte dropped. For 52 two-byte letters and a limit of 103, byte 103 is
    // a continuation byte, so end steps to 102 and 51 whole letters remain.
    int end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.left(end);
}

} // namespace analyzer
