#pragma once

#include "database/record_page.h"
#include "database_fixture.h"
#include "link/link_fixture.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

#include <gtest/gtest.h>

#include <set>

namespace analyzer::test {

using Request = std::array<uint8_t, 4>;

// A database session whose only serial port is the simulated analyzer on a pseudo-terminal.
struct AnalyzerFixture : DatabaseFixture {
    sim::AnalyzerDevice device;
    std::unique_ptr<sim::PtyServer> server; // stops before the device goes

    AnalyzerFixture() {
        session.link.SetPortRoots(IsolatedPortRoots(dir));
        server = std::make_unique<sim::PtyServer>(device);
        ServeAsPort(*server, dir, 1, QStringLiteral("analyzer1"));
    }

    // Port folders of this test only: the analyzer is the one port there is.
    PortRoots Roots() const { return PortRootsIn(dir); }

    // The requests the analyzer received with these command codes, in order.
    std::vector<Request> Sent(const std::set<uint8_t>& commands) const {
        std::vector<Request> sent;
        for (const auto& r : device.RequestLog()) {
            if (commands.count(r[0]) != 0) {
                sent.push_back(r);
            }
        }
        return sent;
    }
    int Count(uint8_t command) const { return static_cast<int>(Sent({command}).size()); }

    // Puts pages into the analyzer's memory, each marked active, with the active count.
    void StorePages(const std::vector<std::pair<int, RecordPage>>& pages) {
        auto memory = device.Memory();
        for (const auto& [page, bytes] : pages) {
            std::copy(bytes.begin(), bytes.end(), memory.begin() + page * 64);
            memory[static_cast<size_t>(32250 + page)] = 1;
        }
        int active = 0;
        for (int p = 0; p < 500; ++p) {
            active += memory[static_cast<size_t>(32250 + p)] != 0 ? 1 : 0;
        }
        memory[32750] = static_cast<uint8_t>(active >> 8);
        memory[32751] = static_cast<uint8_t>(active);
        device.SetMemory(memory);
    }
    RecordPage PageAt(int page) const {
        const auto memory = device.Memory();
        RecordPage bytes{};
        std::copy_n(memory.begin() + page * 64, 64, bytes.begin());
        return bytes;
    }
};

} // namespace analyzer::test
