// What the protocol trace costs the exchange:
//  d. without a trace, its hooks in one exchange (the request and a 32768-byte reply) over the
//     processor time of that exchange itself (target <= 0.001: nothing a user could notice);
//  e. with a trace, the processor time of a traced 32768-byte read over an untraced one (shown
//     for what it is; the trace is for support, asked for by hand).
#include "app/session.h"
#include "link/analyzer_commands.h"
#include "link/protocol_trace.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace analyzer {
namespace {

class SilentOperator final : public Operator {
public:
    int MessageDialog(const QString&, const QString&, DialogType, int) override { return 1; }
    void StandardError(const QString&) override {}
    QString InputBox(const QString&, const QString&, const QString& d) override { return d; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    void SetStatus(const QString&) override {}
    void SetProgressMax(uint32_t) override {}
    void SetProgressPosition(uint32_t) override {}
    void AdvanceProgress(uint32_t) override {}
    uint32_t ProgressPosition() const override { return 0; }
    void Repaint() override {}
    void ProcessEvents() override {}
    void OpenHelpTopic(int) override {}
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// An analyzer on a pseudo-terminal at full speed, already found by the link.
struct FoundAnalyzer {
    QTemporaryDir dir;
    SilentOperator op;
    SystemClock clock;
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
    std::unique_ptr<Session> session;

    FoundAnalyzer() {
        const QString folder = dir.path() + QLatin1Char('/');
        for (const char* sub : {"sys", "dev", "by-id"}) {
            QDir(folder).mkpath(QString::fromLatin1(sub));
        }
        device.FillSample(200, 1);
        server.Start(nullptr, folder + QStringLiteral("analyzer"));
        QFile map(folder + QStringLiteral("Analyzer.ports"));
        map.open(QIODevice::WriteOnly);
        map.write("COM1=" + QFile::encodeName(folder + QStringLiteral("analyzer")) + '\n');
        map.close();
        session = std::make_unique<Session>(
            op, clock, ProgramPaths::For(folder + QStringLiteral("analyzer"), folder, QString()));
        session->settings.Port = 1;
        session->link.Port.Directory().SetRoots({folder + QStringLiteral("sys"),
                                                 folder + QStringLiteral("dev"),
                                                 folder + QStringLiteral("by-id")});
        session->link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 200, 200);
    }
    QString tracePath() const { return dir.filePath(QStringLiteral("trace.txt")); }
};

// Processor time of the thread for one 32768-byte read, on average.
double ReadCpuSeconds(AnalyzerLink& link, int runs) {
    double cpu = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadCpuSeconds();
        link.Exchange(Cmd::ReadMemory, 0, 0, 0, 32768, 200, 50);
        cpu += ThreadCpuSeconds() - start;
    }
    return cpu / runs;
}

void BM_TraceOffCostsNothing(benchmark::State& state) {
    FoundAnalyzer analyzer;
    AnalyzerLink& link = analyzer.session->link;
    const std::array<uint8_t, 4> request{Cmd::ReadMemory, 0, 0, 0};
    // The hooks as the exchange calls them without a trace, timed over many calls.
    ProtocolTrace* none = nullptr;
    double hooks = 0;
    for (auto _ : state) {
        constexpr int Calls = 1000000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Calls; ++i) {
            benchmark::DoNotOptimize(none);
            TraceRequest(none, request);
            TraceReply(none, request[0], link.ReplyBuffer);
        }
        hooks =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / Calls;
    }
    const double untraced = ReadCpuSeconds(link, 8);
    if (link.LinkError != 0) {
        state.SkipWithError("the read failed");
        return;
    }
    ProtocolTrace trace;
    trace.Open(analyzer.tracePath(), QStringLiteral("bench"), nullptr);
    link.SetTrace(&trace);
    const double traced = ReadCpuSeconds(link, 8);
    link.SetTrace(nullptr);

    state.counters["hooks_over_exchange"] = hooks / untraced;
    std::printf("d. trace off: hooks %.2f ns over the exchange's processor time %.3f ms = ratio "
                "%.2e (target <= 0.001)\n",
                hooks * 1e9, untraced * 1000, hooks / untraced);
    std::printf("e. trace on: processor time of a traced 32768-byte read %.3f ms over an untraced "
                "one %.3f ms = ratio %.1f (no target)\n",
                traced * 1000, untraced * 1000, traced / untraced);
}
BENCHMARK(BM_TraceOffCostsNothing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace analyzer

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
