#pragma once

#include "database/analyzer_fixture.h"
#include "programming/indicator_image.h"
#include "programming/indicator_programming.h"
#include "programming/reset_wizard.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace analyzer::test {

// What the programming window would show of an operation.
struct RecordingProgrammingView : ProgrammingView {
    void SetRunStatus(const QString& text) override { statuses << text; }
    void SetRunStatusColor(ColorValue value) override { color = value; }
    void SetIndicatorType(const QString& text) override { type = text; }
    void ShowRunProgress(bool visible) override { progressVisible = visible; }
    void SetRunProgress(int value) override { progress = value; }
    void AdvanceRunProgress() override {
        progress = std::min(progress + 1, ProgrammingProgressSteps);
        highest = std::max(highest, progress);
    }
    void RepaintWindow() override { ++repaints; }

    QStringList statuses;
    ColorValue color = clBlack;
    QString type;
    bool progressVisible = false;
    int progress = 0;
    int highest = 0;
    int repaints = 0;
};

// What the reset wizard would show of an action.
struct RecordingWizardView : ResetWizardView {
    void SetActionStatus(const QString& text) override { statuses << text; }
    void RepaintActionStatus() override { ++repaints; }
    void SetActionProgressMax(int maximum) override { this->maximum = maximum; }
    void SetActionProgress(int position) override { progress = position; }
    void AdvanceActionProgress() override {
        progress = std::min(progress + 1, maximum);
        ++advances;
    }

    QStringList statuses;
    int repaints = 0;
    int maximum = 100;
    int progress = 0;
    int advances = 0;
};

// A command code a number of times over, and sequences of codes one after the other.
inline std::vector<int> Repeat(int command, int times) {
    return std::vector<int>(static_cast<size_t>(times), command);
}
inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A session whose one port is the simulated analyzer with an indicator in its socket; the
// computer's date is the 5th of March 2024.
class ProgrammingTest : public ::testing::Test, public AnalyzerFixture {
protected:
    ProgrammingTest() { clock.date = QDate(2024, 3, 5); }

    // Finds the analyzer and forgets the search's requests, so the log holds only what a test
    // sends.
    void Connect() {
        session.link.Exchange(34, 0, 0, 0, 4, 200, 200);
        ASSERT_EQ(session.link.LinkError(), 0);
        device.ClearLog();
    }

    // The requests since Connect, with their parameters.
    std::vector<Request> Log() const { return device.RequestLog(); }
    // Only the command codes of the requests since Connect.
    std::vector<int> Commands() const {
        std::vector<int> codes;
        for (const auto& r : device.RequestLog()) {
            codes.push_back(r[0]);
        }
        return codes;
    }

    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& m : op.messages) {
            texts << m.text;
        }
        return texts;
    }
};

} // namespace analyzer::test
