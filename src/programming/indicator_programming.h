#pragma once

#include "link/protocol_programming.h"
#include "programming/programming_entries.h"
#include "util/colors.h"

#include <QString>

#include <cstdint>

namespace analyzer {

struct ProgrammingContext;

// What the programming window shows of its operations: the run's status line, the indicator
// type and the run's progress bar.
class ProgrammingView {
public:
    virtual ~ProgrammingView() = default;
    virtual void SetRunStatus(const QString& text) = 0;
    virtual void SetRunStatusColor(ColorValue color) = 0;
    virtual void SetIndicatorType(const QString& text) = 0;
    virtual void ShowRunProgress(bool visible) = 0;
    virtual void SetRunProgress(int position) = 0;
    virtual void AdvanceRunProgress() = 0;
    virtual void RepaintWindow() = 0;
};

// A run's progress: one step for the formed image, 64 for the transfer, 64 for the verification.
constexpr int ProgrammingProgressSteps = 1 + 64 + 64;

enum class ProgrammingResult {
    Stopped,    // a link failure, no indicator or a refused entry; shown to the engineer
    Verified,   // the indicator holds the image
    Mismatched, // it was written, but bytes read back differ (each one shown)
};

// Asks for the programming access code without showing it; true only for the right code.
bool AskProgrammingAccessCode(const ProgrammingContext& context);

// Programs the plugged indicator: checks it is there, reads its type, forms the image from the
// entries, passes it through the analyzer's transfer buffer into the indicator, reads it back
// and compares every byte.
ProgrammingResult ProgramIndicator(const ProgrammingContext& context, ProgrammingView& view,
                                   const ProgrammingEntries& entries);

// Puts the analyzer into (on) or out of its indicator-programming mode; analyzers that know the
// RS485 relay are first taken out of the adapter's configuration mode.
void SwitchIndicatorProgrammingMode(const ProgrammingContext& context, bool on);

// Tells whether an indicator is plugged in, and its type when it is.
void CheckIndicatorConnection(const ProgrammingContext& context, ProgrammingView& view);

// "AT" and the two type numbers in decimal, side by side.
QString IndicatorTypeText(IndicatorTypeCode type);
// The message of a byte that reads back other than it was written.
QString VerificationMismatchText(int index, uint8_t written, uint8_t read);

} // namespace analyzer
