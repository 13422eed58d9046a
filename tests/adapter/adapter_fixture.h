#pragma once

#include "adapter/adapter_view.h"
#include "database/analyzer_fixture.h"

#include <gtest/gtest.h>

namespace analyzer::test {

// A session whose only serial port is the simulated analyzer, with an RS485 adapter plugged in.
struct AdapterFixture : AnalyzerFixture {
    AdapterFixture() {
        // Found once here, so the requests a test looks at are its own.
        session.settings.Port = 1;
        session.link.PortSearch();
        EXPECT_NE(session.link.FoundPort(), 0);
        device.ClearLog();
    }

    // The requests the analyzer received, in order.
    std::vector<Request> Sent() const { return device.RequestLog(); }
    // The relay requests alone: sub-function, p2, p3.
    std::vector<Request> Relayed() const {
        std::vector<Request> relayed;
        for (const auto& r : device.RequestLog()) {
            // Kept entries still begin with 69, so the sub-function is at index 1, p2 at 2 and p3
            // at 3.
            if (r[0] == 69) {
                relayed.push_back(r);
            }
        }
        return relayed;
    }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& m : op.messages) {
            texts << m.text;
        }
        return texts;
    }
};

// What the operations showed in the window.
struct RecordingAdapterView final : AdapterView {
    void ClearDeviceLines() override {
        lines.clear();
        ++clears;
    }
    void AddDeviceLine(const QString& line) override { lines << line; }
    // Lowering the maximum pulls position down with it but adds nothing to positions: 50 under a
    // new maximum of 13 becomes 13.
    void SetProgressMax(int maximum) override {
        progressMax = maximum;
        position = std::min(position, maximum);
    }
    void SetProgressPosition(int p) override {
        position = std::clamp(p, 0, progressMax);
        positions.push_back(position);
    }
    // At the maximum the position stays put but is recorded again, so positions also shows surplus
    // calls.
    void AdvanceProgress() override {
        position = std::min(position + 1, progressMax);
        positions.push_back(position);
    }
    void ShowConfigurationMode(bool on) override { modes.push_back(on); }

    QStringList lines;
    int clears = 0;
    int progressMax = 100;
    int position = 0;
    std::vector<int> positions;
    std::vector<bool> modes;
};

} // namespace analyzer::test
