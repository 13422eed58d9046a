#pragma once

#include "report/report_content.h"
#include "util/clock.h"
#include "util/operator.h"

#include <cstdint>

namespace analyzer {

// A long report's progress on the operator's progress bar, shown only once the report has taken
// longer than a second: a short one leaves the bar alone. The report's steps come in parts
// (the figures, then the pages), each a share of the bar.
class OperatorReportProgress {
public:
    static constexpr int64_t ShowAfterMs = 1000;
    static constexpr uint32_t BarMaximum = 1000;

    OperatorReportProgress(Operator& op, const Clock& clock, int parts);
    OperatorReportProgress(const OperatorReportProgress&) = delete;
    OperatorReportProgress& operator=(const OperatorReportProgress&) = delete;
    ~OperatorReportProgress();

    // The progress callback of part index (0-based).
    ReportProgress Part(int index);
    bool Shown() const { return shown_; }

private:
    void Report(int part, int done, int total);

    Operator& op_;
    const Clock& clock_;
    int parts_;
    int64_t startMs_;
    bool shown_ = false;
};

} // namespace analyzer
