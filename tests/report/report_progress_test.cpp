#include "report/report_progress.h"
#include "support/scripted_operator.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class SteppedClock final : public Clock {
public:
    int64_t monotonicMs() const override { return now; }
    void sleepStep() override {}
    void pause(int milliseconds) override { now += milliseconds; }
    QDate localDate() const override { return QDate(2027, 1, 2); }
    int64_t now = 5000;
};

TEST(ReportProgressBar, ShownOnlyAfterASecondAndClearedAtTheEnd) {
    test::ScriptedOperator op;
    SteppedClock clock;
    {
        OperatorReportProgress progress(op, clock, 2);
        const ReportProgress figures = progress.Part(0);
        const ReportProgress pages = progress.Part(1);
        figures(100, 1000);
        clock.now += 1000; // a second: still a short report
        figures(500, 1000);
        EXPECT_FALSE(progress.Shown());
        EXPECT_TRUE(op.progressHistory.empty());

        clock.now += 1;
        figures(500, 1000);
        ASSERT_TRUE(progress.Shown());
        EXPECT_EQ(op.progressMax, OperatorReportProgress::BarMaximum);
        EXPECT_EQ(op.progressPosition, 250u);
        pages(1, 2);
        EXPECT_EQ(op.progressPosition, 750u);
        pages(2, 2);
        EXPECT_EQ(op.progressPosition, 1000u);
    }
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(op.progressHistory, (std::vector<uint32_t>{250, 750, 1000, 0}));
}

} // namespace
} // namespace analyzer
