#pragma once

#include "programming/indicator_image.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace analyzer {

struct ProgrammingContext;

// Where the reset wizard stands.
struct ResetWizardState {
    static constexpr int FirstStep = 1;
    static constexpr int LastStep = 5;

    int step = FirstStep;
    // The last action found corroded elements: the wizard closes.
    bool corroded = false;
    // The indicator's memory as step 3 read and cleared it.
    IndicatorImage image{};

    bool CanGoBack() const { return step != FirstStep; }
    bool CanGoForward() const { return step < LastStep; }
    void Back();
    void Forward();
};

// What the wizard shows of its actions: the status panel and the progress bar (from 0).
class ResetWizardView {
public:
    virtual ~ResetWizardView() = default;
    virtual void SetActionStatus(const QString& text) = 0;
    virtual void RepaintActionStatus() = 0;
    virtual void SetActionProgressMax(int maximum) = 0;
    virtual void SetActionProgress(int position) = 0;
    virtual void AdvanceActionProgress() = 0;
};

// The instruction text of a step, line by line.
QStringList ResetStepInstructions(int step);

// "Ok": the action of the current step. Step 1 enters the analyzer's programming mode, step 2
// reads the plugged indicator's number, step 3 clears its field record and writes it back, step
// 4 checks the indicator was unplugged, step 5 leaves the programming mode.
void RunResetStep(const ProgrammingContext& context, ResetWizardView& view,
                  ResetWizardState& state);

// The message of a byte that reads back other than it was written.
QString ResetMismatchText(uint8_t written, uint8_t read);

} // namespace analyzer
