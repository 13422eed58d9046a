// How closely the simulator keeps the line speed when pacing, and what that costs.
//   wall_over_wire: a 32768-byte reply's wall time over its wire time (5.69 s); target <= 1.02
//   cpu_over_wall:  processor time of the whole process over that wall time; target <= 0.05
//   reply_ms:       mean time from a 4-byte request to its whole 4-byte reply (wire: 0.69 ms)

#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using analyzer::sim::AnalyzerDevice;
using analyzer::sim::PtyServer;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int OpenRaw(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios line{};
    tcgetattr(fd, &line);
    cfmakeraw(&line);
    tcsetattr(fd, TCSANOW, &line);
    return fd;
}

// Reads `count` bytes, sleeping in poll between arrivals as a careful reader does.
size_t ReadAll(int fd, size_t count) {
    size_t got = 0;
    uint8_t buffer[4096];
    while (got < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            got += static_cast<size_t>(n);
        }
    }
    return got;
}

void PacedImage(benchmark::State& state) {
    AnalyzerDevice device;
    PtyServer server(device);
    server.Start();
    server.SetPaced(true);
    const int fd = OpenRaw(server.SlavePath());
    const uint8_t request[4] = {5, 0, 0, 0};
    const double wire = 32768.0 / PtyServer::PacedBytesPerSecond;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        [[maybe_unused]] const ssize_t sent = ::write(fd, request, sizeof request);
        const size_t got = ReadAll(fd, 32768);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (got != 32768) {
            state.SkipWithError("the reply did not arrive whole");
            break;
        }
        state.SetIterationTime(wall);
        state.counters["wall_over_wire"] = wall / wire;
        state.counters["cpu_over_wall"] = (CpuSeconds() - cpuStart) / wall;
    }
    ::close(fd);
}
BENCHMARK(PacedImage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PacedShortReply(benchmark::State& state) {
    AnalyzerDevice device;
    PtyServer server(device);
    server.Start();
    server.SetPaced(true);
    const int fd = OpenRaw(server.SlavePath());
    const uint8_t request[4] = {34, 0, 0, 0};
    double total = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        [[maybe_unused]] const ssize_t sent = ::write(fd, request, sizeof request);
        if (ReadAll(fd, 4) != 4) {
            state.SkipWithError("no reply");
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++count;
    }
    state.counters["reply_ms"] = count > 0 ? 1000.0 * total / static_cast<double>(count) : 0;
    ::close(fd);
}
BENCHMARK(PacedShortReply)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
