#include "support/scripted_operator.h"

#include "util/progress_range.h"

#include <gtest/gtest.h>

namespace analyzer::test {

int ScriptedOperator::MessageDialog(const QString& code, const QString& text, DialogType type,
                                    int buttons) {
    messages.push_back({code, text, type, buttons});
    // The queue comes first: a message with only an OK button also takes a waiting answer, so the
    // script must count it in when a later question follows.
    if (dialogAnswers_.empty()) {
        if (buttons == DialogButtons::Ok) {
            return DialogResult::Ok;
        }
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return DialogResult::None;
    }
    const int result = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    return result;
}

void ScriptedOperator::StandardError(const QString& text) {
    standardErrors << text;
}

QString ScriptedOperator::InputBox(const QString& caption, const QString& prompt,
                                   const QString& defaultText) {
    QString value = defaultText;
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

bool ScriptedOperator::InputQuery(const QString& caption, const QString& prompt, QString& value) {
    prompts << caption + QLatin1Char('|') + prompt;
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "unexpected input request: " << prompt.toStdString();
        return false;
    }
    auto answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    // A scripted cancel leaves value as it was.
    if (!answer) {
        return false;
    }
    value = *answer;
    return true;
}

void ScriptedOperator::SetStatus(const QString& text) {
    statuses << text;
    // Called after recording, so the callback already finds the text in statuses.
    if (onStatus) {
        onStatus(text);
    }
}

void ScriptedOperator::SetProgressMax(uint32_t maximum) {
    progressMax = maximum;
    progressPosition = ClampedProgress(progressPosition, progressMax);
}

void ScriptedOperator::SetProgressPosition(uint32_t position) {
    progressPosition = ClampedProgress(position, progressMax);
    progressHistory.push_back(progressPosition);
}

void ScriptedOperator::AdvanceProgress(uint32_t step) {
    progressPosition = AdvancedProgress(progressPosition, step, progressMax);
    progressHistory.push_back(progressPosition);
}

} // namespace analyzer::test
