#pragma once

#include "database/analyzer_fixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace analyzer::test {

// A session whose one port is the simulated analyzer; the computer's clock and the analyzer's
// time source stand still.
class ServiceTest : public ::testing::Test, public AnalyzerFixture {
protected:
    ServiceTest() {
        clock.dateTime = Now;
        device.SetTimeSource([] { return Now; });
    }

    // Finds the analyzer and forgets the search's requests, so the log holds only what a test
    // sends.
    void Connect() {
        session.link.Exchange(34, 0, 0, 0, 4, 200, 200);
        ASSERT_EQ(session.link.LinkError(), 0);
        device.ClearLog();
    }

    // Bytes of the analyzer's memory, big-endian numbers as the analyzer keeps them.
    void Poke(int address, std::initializer_list<uint8_t> bytes) {
        auto memory = device.Memory();
        std::copy(bytes.begin(), bytes.end(), memory.begin() + address);
        device.SetMemory(memory);
    }

    // The texts of every message shown, in order.
    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& m : op.messages) {
            texts << m.text;
        }
        return texts;
    }

    static inline const QDateTime Now{QDate(2024, 5, 14), QTime(10, 20, 30)};
};

} // namespace analyzer::test
