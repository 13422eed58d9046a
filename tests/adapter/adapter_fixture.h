#pragma once

#include "adapter/adapter_view.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace analyzer::test {

using Request = std::array<uint8_t, 4>;

// A session whose only serial port is the simulated analyzer, with an RS485 adapter plugged in.
struct AdapterFixture {
    TempProgramDir dir;
    ScriptedOperator op;
    TestClock clock;
    Session session{op, clock,
                    ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {})};
    sim::AnalyzerDevice device;
    std::unique_ptr<sim::PtyServer> server; // stops before the device goes

    AdapterFixture() {
        for (const char* sub : {"sys", "dev", "by-id"}) {
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        }
        session.link.SetPortRoots({dir.file(QStringLiteral("sys")), dir.file(QStringLiteral("dev")),
                                   dir.file(QStringLiteral("by-id"))});
        server = std::make_unique<sim::PtyServer>(device);
        const QString path = dir.file(QStringLiteral("analyzer1"));
        QString error;
        EXPECT_TRUE(server->Start(&error, path)) << error.toStdString();
        dir.write(QStringLiteral("Analyzer.ports"), "COM1=" + path.toUtf8() + '\n');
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
    void SetProgressMax(int maximum) override {
        progressMax = maximum;
        position = std::min(position, maximum);
    }
    void SetProgressPosition(int p) override {
        position = std::clamp(p, 0, progressMax);
        positions.push_back(position);
    }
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
