#pragma once

#include "util/operator.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace analyzer::test {

// Answers the program's questions from a script, in order, and records everything the program
// shows: messages, standard error boxes, status texts and progress.
class ScriptedOperator : public Operator {
public:
    struct Message {
        QString code;
        QString text;
        DialogType type;
        int buttons;
    };

    // Next answers of MessageDialog. A message with only an OK button needs no answer.
    void answer(int result) { dialogAnswers_.push_back(result); }
    // Next answers of InputBox / InputQuery; nullopt is a cancel.
    void type(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
    bool scriptUsedUp() const { return dialogAnswers_.empty() && inputAnswers_.empty(); }
    // Drops the answers not asked for (an operation that may end before its later questions).
    void forgetUnusedAnswers() {
        dialogAnswers_.clear();
        inputAnswers_.clear();
    }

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
    uint32_t ProgressPosition() const override { return progressPosition; }
    void Repaint() override { ++repaints; }
    void ProcessEvents() override {
        ++eventPolls;
        if (onEvents) {
            onEvents();
        }
    }
    void ProcessPaintEvents() override { ++paintPolls; }
    void OpenHelpTopic(int topic) override { helpTopics.push_back(topic); }

    std::vector<Message> messages;
    QStringList standardErrors;
    QStringList prompts;
    QStringList statuses; // every status text in order
    // Called with each status text as it is shown: a test acts in the middle of an operation.
    std::function<void(const QString&)> onStatus;
    // Called each time the program handles pending events while it waits for a reply.
    std::function<void()> onEvents;
    uint32_t progressMax = 100;
    uint32_t progressPosition = 0;
    std::vector<uint32_t> progressHistory; // every position set
    int repaints = 0;
    int eventPolls = 0;
    int paintPolls = 0;          // paint events handled with the person's input held back
    std::vector<int> helpTopics; // every help topic opened, in order

private:
    std::deque<int> dialogAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
};

} // namespace analyzer::test
