#include "soak.h"

#include <gtest/gtest.h>

namespace analyzer::reliability {
namespace {

// The short soak of the suite; reliability-soak makes the thousand loads of the long run.
TEST(Soak, LoadsWithRandomFaultsAllEndAsTheyMust) {
    SoakOptions options;
    options.loads = 40;
    options.seed = 15;
    const SoakResult result = RunSoak(options);
    EXPECT_TRUE(result.failures.isEmpty()) << qPrintable(result.failures.join(QLatin1Char('\n')));
    EXPECT_EQ(result.loads, 40);
    EXPECT_GT(result.succeeded, 0);
    EXPECT_GT(result.failed, 0);
    RecordProperty("resident_start_kib", std::to_string(result.residentStartKiB));
    RecordProperty("resident_end_kib", std::to_string(result.residentEndKiB));
}

// The same with stray bytes on the open port before some loads (a late reply, noise): they
// must never make a load tell of success with another table.
TEST(Soak, StrayBytesOnAnOpenPortNeverGiveAnotherTable) {
    SoakOptions options;
    options.loads = 40;
    options.seed = 16;
    options.strayShare = 0.3;
    const SoakResult result = RunSoak(options);
    EXPECT_TRUE(result.failures.isEmpty()) << qPrintable(result.failures.join(QLatin1Char('\n')));
    EXPECT_EQ(result.loads, 40);
    EXPECT_GT(result.faults.count("stray bytes before the load"), 0u);
}

} // namespace
} // namespace analyzer::reliability
