#pragma once

#include "database/record_page.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace analyzer::cli::test {

// A plate indicator made in 2010 with `corroded` of its ten elements activated a year apart.
inline IndicatorRecord Indicator(uint32_t number, int corroded) {
    IndicatorRecord r;
    r.IdNumber = number;
    r.MadeDate = {10, 1, 15};
    r.ElementCount = 11;
    r.ElementThickness = 100;
    r.InitDate = r.DateSlots[0] = {10, 2, 1};
    for (int k = 1; k <= corroded; ++k) {
        r.DateSlots[static_cast<size_t>(k)] = {static_cast<uint8_t>(10 + k), 3, 1};
    }
    return r;
}

// What one run of analyzer-cli left: its exit code and its two output streams.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline std::ostream& operator<<(std::ostream& stream, const ToolRun& run) {
    return stream << "exit " << run.exitCode << "\n--- stdout\n"
                  << run.out.toStdString() << "--- stderr\n"
                  << run.err.toStdString();
}

// Runs a program to its end, two minutes at most (or timeoutMs: a run that takes longer is
// killed and reported as not finished).
inline ToolRun RunProgram(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeoutMs = 120000) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    ToolRun run;
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished();
        run.err = QStringLiteral("did not finish normally");
        return run;
    }
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// A temporary program folder, analyzer-cli run as a process in it, and a simulated analyzer on a
// pseudo-terminal that the folder's port map knows as COM20.
class CliFixture : public ::testing::Test {
protected:
    static constexpr int SimulatorPort = 20;

    QString file(const QString& name) const { return dir.filePath(name); }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString linkPath() const { return file(QStringLiteral("analyzer-port")); }

    // Runs the tool with its program folder set to the temporary one.
    ToolRun Run(QStringList arguments, bool programDir = true) {
        if (programDir && !arguments.isEmpty()) {
            arguments << QStringLiteral("--program-dir") << dir.path();
        }
        return RunRaw(arguments);
    }
    ToolRun RunRaw(const QStringList& arguments, int timeoutMs = 120000) {
        return RunProgram(QStringLiteral(ANALYZER_CLI_PATH), arguments, environment, timeoutMs);
    }

    // Serves the simulator on linkPath() and maps it to COM20 in the program folder.
    void StartSimulator() {
        QString error;
        ASSERT_TRUE(server.Start(&error, linkPath())) << error.toStdString();
        write(QStringLiteral("Analyzer.ports"),
              "COM" + QByteArray::number(SimulatorPort) + '=' + linkPath().toUtf8() + '\n');
    }

    // Puts records into the analyzer's pages, each page marked active, with the active count.
    void StoreRecords(const std::vector<std::pair<int, IndicatorRecord>>& records) {
        auto memory = device.Memory();
        for (const auto& [page, record] : records) {
            const RecordPage bytes = PageFromRecord(record);
            std::copy(bytes.begin(), bytes.end(), memory.begin() + PageAddress(page));
            memory[static_cast<size_t>(ActivityFlagsFirst + page)] = 1;
        }
        int active = 0;
        for (int p = 0; p < RecordPageCount; ++p) {
            active += memory[static_cast<size_t>(ActivityFlagsFirst + p)] != 0 ? 1 : 0;
        }
        memory[ActiveRecordCountAddress] = static_cast<uint8_t>(active >> 8);
        memory[ActiveRecordCountAddress + 1] = static_cast<uint8_t>(active);
        device.SetMemory(memory);
    }

    void TearDown() override { server.Stop(); }

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
};

} // namespace analyzer::cli::test
