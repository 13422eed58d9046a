#pragma once

#include "memory/single_record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace analyzer {

class AnalyzerLink;
class Clock;
class Operator;

// What reading a record by its number came to, for the single-record window.
struct RecordReading {
    enum class Outcome {
        Shown,         // a used page: view holds its panels
        EmptyPage,     // "Пустая запись." was shown; the panels keep what they showed
        Refused,       // the number was refused with code 20 or 21
        NotRecognised, // the analyzer does not know command 34: "Команда не опознана."
        Failed,        // a link error, shown
    };
    Outcome outcome = Outcome::Failed;
    // The text the record number field holds afterwards; none: it stays as it was.
    std::optional<QString> numberText;
    RecordPageView view;
};

// Reads the page with the number typed in text ("" reads page 0) along with the analyzer's
// serial number. Every failure is shown before it returns.
RecordReading ReadRecordByNumber(AnalyzerLink& link, Operator& op, const QString& text);

// Walks the analyzer's pages for an identification number, with the walk in the main window's
// status panel and progress bar. The page where it is found; none when it is not there
// (after "ИКП с указанным номером ... в анализаторе не найден.") or when the walk met a link
// error, which is left in LinkError for the caller to show.
std::optional<int> FindIndicatorPage(AnalyzerLink& link, Operator& op, Clock& clock,
                                     int64_t idNumber);

// Deletes the page with the number typed in text once the person confirms. The text the record
// number field gets when the number is refused; none otherwise.
std::optional<QString> DeleteRecordPage(AnalyzerLink& link, Operator& op, const QString& text);

} // namespace analyzer
