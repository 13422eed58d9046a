#include "util/quiet_operator.h"

#include "util/progress_range.h"

#include <QCoreApplication>

namespace analyzer {

int QuietOperator::MessageDialog(const QString&, const QString& text, DialogType, int) {
    if (printTo != nullptr) {
        std::fprintf(printTo, "message: %s\n", qPrintable(text));
    }
    return answer;
}

void QuietOperator::StandardError(const QString& text) {
    if (printTo != nullptr) {
        std::fprintf(printTo, "error: %s\n", qPrintable(text));
    }
}

QString QuietOperator::InputBox(const QString&, const QString&, const QString& defaultText) {
    return defaultText;
}

bool QuietOperator::InputQuery(const QString&, const QString&, QString&) {
    // Acts as a cancel and leaves the caller's value as it was.
    return false;
}

void QuietOperator::SetStatus(const QString&) {}

void QuietOperator::SetProgressMax(uint32_t maximum) {
    max_ = maximum;
    position_ = ClampedProgress(position_, max_);
}

void QuietOperator::SetProgressPosition(uint32_t position) {
    position_ = ClampedProgress(position, max_);
}

void QuietOperator::AdvanceProgress(uint32_t step) {
    position_ = AdvancedProgress(position_, step, max_);
}

uint32_t QuietOperator::ProgressPosition() const {
    return position_;
}

void QuietOperator::Repaint() {}

void QuietOperator::ProcessEvents() {
    if (handleEvents) {
        QCoreApplication::processEvents();
    }
}

void QuietOperator::ProcessPaintEvents() {
    if (handleEvents) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void QuietOperator::OpenHelpTopic(int) {}

} // namespace analyzer
