/*
 * Turns typed record numbers into checked values and a used record page into panel texts, without
 * touching the link or the window. ParseWholeNumber is the base of the number checks:
 * CheckRecordNumber adds the page range and NextRecordNumber builds on that, while
 * PreviousRecordNumber applies its own looser range. DescribeRecordPage takes its numbers from
 * DecodeRecordPage but reads the dates straight from the page bytes.
 */
#include "memory/single_record.h"

#include "link/link_errors.h"
#include "util/dates.h"

namespace analyzer {

namespace {

constexpr int MaxDigits = 18; // any longer number would not fit in 64 bits
constexpr int ElementPanels = 9;
constexpr int LargestElementCount = 16;
constexpr int SubstituteElementCount = 2;

QString dateTextAt(std::span<const uint8_t, RecordPageSize> page, int offset) {
    const auto o = static_cast<size_t>(offset);
    return DateText(page[o], page[o + 1], page[o + 2]);
}

// A date counts as set when one of its three bytes is nonzero; three zeros mean the element is
// intact.
bool dateSetAt(std::span<const uint8_t, RecordPageSize> page, int offset) {
    const auto o = static_cast<size_t>(offset);
    return page[o] != 0 || page[o + 1] != 0 || page[o + 2] != 0;
}

// "1  5/07/2021" for an activated element, "2 Целый" for an intact one.
QString elementText(std::span<const uint8_t, RecordPageSize> page, int element) {
    // Each date takes three bytes and element 1 starts at byte 3, so element 9 lies in bytes 27 to
    // 29 and element 15 ends at byte 47.
    const int offset = 3 * element;
    if (dateSetAt(page, offset)) {
        return QString::number(element) + QStringLiteral("  ") + dateTextAt(page, offset);
    }
    return QString::number(element) + QStringLiteral(" Целый");
}

} // namespace

std::optional<int64_t> ParseWholeNumber(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    // One sign is taken off: "-5" gives -5 and "+7" gives 7, but "- 5" and "--5" fail in the digit
    // loop.
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Leading zeros count as digits here. With at most 18 digits neither the multiplication below
    // nor the negation can overflow.
    if (text.isEmpty() || text.size() > MaxDigits) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

RecordNumberCheck CheckRecordNumber(QStringView text) {
    const auto number = ParseWholeNumber(text);
    if (!number) {
        return {0, LinkCode::NotADigit};
    }
    if (*number < 0 || *number > LastRecordNumber) {
        return {0, LinkCode::OutOfRange};
    }
    return {static_cast<int>(*number), LinkCode::None};
}

RecordNumberStep NextRecordNumber(QStringView text) {
    // Only a truly empty text becomes "0"; a text of blanks is trimmed to nothing by the parser
    // and refused as not a number.
    const RecordNumberCheck check = CheckRecordNumber(text.isEmpty() ? u"0" : text);
    if (check.error != LinkCode::None) {
        return {QStringLiteral("0"), check.error};
    }
    const int next = check.number < LastRecordNumber ? check.number + 1 : check.number;
    return {QString::number(next), LinkCode::None};
}

RecordNumberStep PreviousRecordNumber(QStringView text) {
    const auto number = ParseWholeNumber(text.isEmpty() ? u"0" : text);
    if (!number) {
        return {QStringLiteral("0"), LinkCode::NotADigit};
    }
    if (*number < 0) {
        return {QStringLiteral("0"), LinkCode::OutOfRange};
    }
    // A number above 499 is stepped down like any other: "700" becomes "699", and "0" stays "0".
    return {QString::number(*number > 0 ? *number - 1 : 0), LinkCode::None};
}

RecordPageView DescribeRecordPage(std::span<const uint8_t, RecordPageSize> page,
                                  uint32_t analyzerSerial) {
    const DecodedPage d = DecodeRecordPage(page);
    RecordPageView v;
    v.analyzer = QStringLiteral(" Анализатор № ") + QString::number(analyzerSerial);
    v.idNumber = QStringLiteral("Номер: ") + QString::number(d.IdNumber);
    v.madeDate = QStringLiteral("Дата выпуска: ") + dateTextAt(page, PageOffset::MadeDate);
    const int count = d.ElementCount;
    // The count includes the zero element, so a count of 10 reads "9(10)".
    v.elementCount = QStringLiteral("Количество эл. индикации: ") + QString::number(count - 1) +
                     QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
    v.thickness = QStringLiteral("Толщина одного эл.индикации: ") +
                  QString::number(d.ElementThickness) + QStringLiteral(" мк");
    v.initDate = QStringLiteral("Дата иниц.: ") + dateTextAt(page, PageOffset::InitDate);
    v.kind = d.IsMonolith ? QStringLiteral("Монолитный") : QStringLiteral("Пластинчатый");
    v.firstThicknessShown = d.IsMonolith;
    if (d.IsMonolith) {
        v.firstThickness = QStringLiteral("Толщина первого эл. индикации: ") +
                           QString::number(d.FirstThickness) + QStringLiteral(" мк");
    }

    for (int i = 1; i <= ElementPanels; ++i) {
        // Visibility follows the count as read, not the substitute below: 0 shows no panel, while
        // 200 shows all nine, of which only the first gets an element's text and a colour.
        v.elements[static_cast<size_t>(i - 1)].visible = i <= count - 1;
    }
    // A count byte of 0 or beyond the fifteen dates a page holds is not believed: the panels
    // are filled as for one element.
    const int filled = (count == 0 || count > LargestElementCount) ? SubstituteElementCount : count;
    // Element 0 has no panel, so a count of 12 walks elements 1 to 11: nine go into panels, 10 and
    // 11 into moreElements.
    for (int i = 1; i <= filled - 1; ++i) {
        if (i > ElementPanels) {
            v.moreElements.append(elementText(page, i));
            continue;
        }
        ElementPanelView& panel = v.elements[static_cast<size_t>(i - 1)];
        panel.text = elementText(page, i);
        // With a count of 0 the first panel gets its text while hidden, and its colour stays
        // unset.
        if (panel.visible) {
            panel.activated = dateSetAt(page, 3 * i);
        }
    }
    return v;
}

} // namespace analyzer
