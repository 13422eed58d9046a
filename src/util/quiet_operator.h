#pragma once

#include "util/operator.h"

#include <cstdio>

namespace analyzer {

// The person's part for the program's tools that run with nobody at the machine (benchmarks,
// window galleries, test loops, fuzz targets): every question gets `answer`, every input its
// default, the progress bar's numbers are kept, and the messages are printed where `printTo`
// says (nowhere by default).
class QuietOperator : public Operator {
public:
    int answer = DialogResult::Ok;
    std::FILE* printTo = nullptr;
    bool handleEvents = false; // ProcessEvents handles the waiting events (windows keep painting)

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
    uint32_t ProgressPosition() const override;
    void Repaint() override;
    void ProcessEvents() override;
    void ProcessPaintEvents() override;
    void OpenHelpTopic(int topic) override;

private:
    uint32_t max_ = 100;
    uint32_t position_ = 0;
};

} // namespace analyzer
