#pragma once

#include "memory/memory_layout.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace analyzer {

// The single-record window's record number: a record page 0 to 499, typed by the person.
constexpr int LastRecordNumber = RecordPageCount - 1;

// A whole decimal number as typed: an optional sign and digits, nothing else. None for any
// other text, and for a number too long to hold.
std::optional<int64_t> ParseWholeNumber(QStringView text);

// A record number checked: the number, or the LinkError code that refuses the text (20 not a
// number, 21 outside 0 to 499).
struct RecordNumberCheck {
    int number = 0;
    int error = 0;
};
RecordNumberCheck CheckRecordNumber(QStringView text);

// "+1" and "-1" of the record number: the text the field gets and the code of a refusal (0 for
// none). An empty field counts as "0". The next number stops at 499 and refuses numbers out of
// range; the previous one stops at 0 and refuses only negative numbers.
struct RecordNumberStep {
    QString text;
    int error = 0;
};
RecordNumberStep NextRecordNumber(QStringView text);
RecordNumberStep PreviousRecordNumber(QStringView text);

// One element panel: whether it shows, its text, and its colour when it shows (none: the
// colour stays as it was).
struct ElementPanelView {
    bool visible = false;
    QString text = QStringLiteral(" ");
    std::optional<bool> activated;
};

// What the single-record window shows of a used record page.
struct RecordPageView {
    QString analyzer;     // LumColorPanel8
    QString idNumber;     // LumColorPanel20
    QString madeDate;     // LumColorPanel21
    QString elementCount; // LumColorPanel22
    QString thickness;    // LumColorPanel23
    QString initDate;     // LumColorPanel9
    QString kind;         // LumColorPanel24
    bool firstThicknessShown = false;
    QString firstThickness; // LumColorPanel25, set only for a monolithic indicator
    std::array<ElementPanelView, 9> elements;
    // Elements 10 to 15 of an indicator with more than nine, in the panels' text form, for the
    // ninth panel's hint; empty otherwise.
    QStringList moreElements;
};

// The panels' texts of a used page, read from the analyzer with the given serial number.
RecordPageView DescribeRecordPage(std::span<const uint8_t, RecordPageSize> page,
                                  uint32_t analyzerSerial);

} // namespace analyzer
