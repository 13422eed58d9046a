#pragma once

#include "cli/progress_bar.h"
#include "util/operator.h"

#include <QString>

#include <vector>

namespace analyzer::cli {

// The operator of the command-line tool: nobody sits at a dialog, so messages go to standard
// error, questions are answered as the command was told on its command line (or with the
// answer that changes nothing), the status text and the progress bar become the terminal's
// progress line.
class TerminalOperator final : public Operator {
public:
    struct Shown {
        QString code;
        QString text;
        DialogType type;
        int answer;
    };

    explicit TerminalOperator(ProgressBar& bar) : bar_(bar) {}

    // The answer to questions offering Yes and No, and the option that chose it, which the
    // printed answer names.
    void AnswerYesNo(bool yes, const QString& because);

    int MessageDialog(const QString& code, const QString& text, DialogType type,
                      int buttons) override;
    void StandardError(const QString& text) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void SetStatus(const QString& text) override;
    void SetProgressMax(uint32_t maximum) override;
    void SetProgressPosition(uint32_t position) override;
    void AdvanceProgress(uint32_t step) override;
    uint32_t ProgressPosition() const override { return bar_.Position(); }
    void Repaint() override {}
    void ProcessEvents() override {}
    void ProcessPaintEvents() override {}
    void OpenHelpTopic(int) override {}

    // Every message and question, in order, with the answer given.
    const std::vector<Shown>& Messages() const { return shown_; }
    const QString& LastStatus() const { return status_; }

private:
    void Print(const QString& text);

    ProgressBar& bar_;
    bool yes_ = false;
    QString because_;
    QString status_;
    std::vector<Shown> shown_;
};

} // namespace analyzer::cli
