// Speed of the analyzer link against the simulator paced at the real line speed:
//  a. a 32768-byte reply: wall time over its wire time (target <= 1.01);
//  b. processor time of the program's thread during that read over its wall time (<= 0.01):
//     the wait sleeps on the port and the event loop together;
//  c. a 4-byte command: wall time over the 50 ms settle plus its wire time (<= 1.02);
//  d. without a protocol trace, its hooks in one exchange (the request and a 32768-byte reply)
//     over the processor time of that exchange itself (<= 0.001: nothing a user could notice);
//  e. with a trace, the processor time of a traced 32768-byte read over an untraced one (shown
//     for what it is; the trace is for support, asked for by hand).
#include "link/analyzer_commands.h"
#include "link/protocol_trace.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "util/quiet_operator.h"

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

constexpr double BytesPerSecond = 5760.0; // 57600 baud, 8N1
constexpr int SettleMs = 50;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One analyzer on a paced pseudo-terminal, already found by the link.
struct PacedAnalyzer {
    QTemporaryDir dir;
    QuietOperator op;
    SystemClock clock;
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
    std::unique_ptr<Session> session;

    PacedAnalyzer() {
        op.printTo = stderr;
        op.handleEvents = true; // the main window handles events while an exchange waits
        const QString folder = dir.path() + QLatin1Char('/');
        for (const char* sub : {"sys", "dev", "by-id"}) {
            QDir(folder).mkpath(QString::fromLatin1(sub));
        }
        device.FillSample(60, 1);
        server.Start(nullptr, folder + QStringLiteral("analyzer"));
        QFile map(folder + QStringLiteral("Analyzer.ports"));
        map.open(QIODevice::WriteOnly);
        map.write("COM1=" + QFile::encodeName(folder + QStringLiteral("analyzer")) + '\n');
        map.close();
        session = std::make_unique<Session>(
            op, clock, ProgramPaths::For(folder + QStringLiteral("analyzer"), folder, QString()));
        session->settings.Port = 1;
        session->link.SetPortRoots({folder + QStringLiteral("sys"), folder + QStringLiteral("dev"),
                                    folder + QStringLiteral("by-id")});
        session->link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 200, 200);
        server.SetPaced(true);
    }
};

void BM_PacedMemoryRead(benchmark::State& state) {
    PacedAnalyzer analyzer;
    AnalyzerLink& link = analyzer.session->link;
    link.SetProgress(ProgressMode::Bytes);
    analyzer.op.SetProgressMax(32768);
    const double wire = (4.0 + 32768.0) / BytesPerSecond;
    double wall = 0;
    double cpu = 0;
    int runs = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        link.Exchange(Cmd::ReadMemory, 0, 0, 0, 32768, 200, 50);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuStart;
        ++runs;
        if (link.LinkError() != 0) {
            state.SkipWithError("the read failed");
            return;
        }
    }
    state.counters["wall_over_wire"] = wall / runs / wire;
    state.counters["cpu_over_wall"] = cpu / wall;
    std::printf(
        "a. paced 32768-byte read: wall %.3f s over wire %.3f s = ratio %.4f (target <= 1.01)\n",
        wall / runs, wire, wall / runs / wire);
    std::printf("b. processor time over wall time during the read: ratio %.4f (target <= 0.01)\n",
                cpu / wall);
}
BENCHMARK(BM_PacedMemoryRead)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ShortCommand(benchmark::State& state) {
    PacedAnalyzer analyzer;
    AnalyzerLink& link = analyzer.session->link;
    const double expected = SettleMs / 1000.0 + 8.0 / BytesPerSecond;
    double wall = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (link.LinkError() != 0) {
            state.SkipWithError("the command failed");
            return;
        }
    }
    state.counters["wall_over_settle_and_wire"] = wall / runs / expected;
    std::printf("c. 4-byte command: wall %.2f ms over settle and wire %.2f ms = ratio %.4f "
                "(target <= 1.02)\n",
                wall / runs * 1000, expected * 1000, wall / runs / expected);
}
BENCHMARK(BM_ShortCommand)->Iterations(40)->Unit(benchmark::kMillisecond);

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
    PacedAnalyzer analyzer;
    analyzer.server.SetPaced(false); // processor time is what counts here, not the line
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
            TraceReply(none, request[0], link.ReplyBuffer());
        }
        hooks =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / Calls;
    }
    const double untraced = ReadCpuSeconds(link, 8);
    if (link.LinkError() != 0) {
        state.SkipWithError("the read failed");
        return;
    }
    ProtocolTrace trace;
    trace.Open(analyzer.dir.filePath(QStringLiteral("trace.txt")), QStringLiteral("bench"),
               nullptr);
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
