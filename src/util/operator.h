#pragma once

#include <QString>

#include <cstdint>

namespace analyzer {

// Kinds of the program's message dialog. Other values are legal: the dialog keeps the title,
// colour and picture of the previous message for them.
enum class DialogType : int { Information = 0, Confirmation = 1, Warning = 2, Error = 3 };

// Buttons of the message dialog, a bit set.
namespace DialogButtons {
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 4;
constexpr int Cancel = 8;
constexpr int Abort = 16;
constexpr int Ignore = 32;
constexpr int Retry = 64;
constexpr int OkNoCancel = Ok | No | Cancel;   // 13
constexpr int YesNoCancel = Yes | No | Cancel; // 14
} // namespace DialogButtons

// What closed the message dialog; None when its close box did.
namespace DialogResult {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 3;
constexpr int Cancel = 4;
constexpr int Abort = 5;
constexpr int Ignore = 6;
constexpr int Retry = 7;
} // namespace DialogResult

// The status text that means "nothing to say". Never an empty text: the status panel shows its
// own name then.
inline QString BlankStatus() {
    return QStringLiteral(" ");
}

// How core operations talk to the person at the machine. The main window implements it with the
// real dialogs and status panels; tests answer with a scripted operator.
class Operator {
public:
    virtual ~Operator() = default;

    // The program's message dialog; code is shown in the title of Error messages only.
    virtual int MessageDialog(const QString& code, const QString& text, DialogType type,
                              int buttons) = 0;
    // A standard error box with an OK button (the platform's look, not the program's dialog).
    virtual void StandardError(const QString& text) = 0;
    // Text input box: the answer, or defaultText when the person cancels.
    virtual QString InputBox(const QString& caption, const QString& prompt,
                             const QString& defaultText) = 0;
    // Text input query: false when the person cancels; value holds the default on entry.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // An input box whose answer is not shown while it is typed (access codes): the answer, or
    // an empty text when the person cancels.
    virtual QString InputSecret(const QString& caption, const QString& prompt) {
        return InputBox(caption, prompt, QString());
    }

    // The status text of the main window (PanelPB4); BlankStatus() clears it.
    virtual void SetStatus(const QString& text) = 0;

    // The main window's progress bar (LumProgressBar1).
    virtual void SetProgressMax(uint32_t maximum) = 0;
    // Stores the value clamped into the bar's range.
    virtual void SetProgressPosition(uint32_t position) = 0;
    virtual void AdvanceProgress(uint32_t step) = 0;
    virtual uint32_t ProgressPosition() const = 0;

    // Repaints the main window now.
    virtual void Repaint() = 0;
    // Handles the user-interface events that are waiting.
    virtual void ProcessEvents() = 0;
    // Handles the waiting paint, expose and timer events but no input from the person: the
    // windows stay current through a wait in which nothing new may be started.
    virtual void ProcessPaintEvents() = 0;

    // Opens a numbered topic of the program's help (every "Справка" button and item asks here).
    virtual void OpenHelpTopic(int topic) = 0;
};

} // namespace analyzer
