#include "report/report_progress.h"

#include <algorithm>

namespace analyzer {

OperatorReportProgress::OperatorReportProgress(Operator& op, const Clock& clock, int parts)
    : op_(op), clock_(clock), parts_(std::max(1, parts)), startMs_(clock.monotonicMs()) {}

OperatorReportProgress::~OperatorReportProgress() {
    if (shown_) {
        op_.SetProgressPosition(0);
    }
}

ReportProgress OperatorReportProgress::Part(int index) {
    return [this, index](int done, int total) {
        Report(index, done, total);
    };
}

void OperatorReportProgress::Report(int part, int done, int total) {
    if (!shown_) {
        if (clock_.monotonicMs() - startMs_ <= ShowAfterMs) {
            return;
        }
        shown_ = true;
        op_.SetProgressMax(BarMaximum);
    }
    const double share = total > 0 ? std::clamp(double(done) / total, 0.0, 1.0) : 1.0;
    op_.SetProgressPosition(static_cast<uint32_t>((part + share) / parts_ * BarMaximum));
    op_.ProcessEvents();
}

} // namespace analyzer
