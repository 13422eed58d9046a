#pragma once

#include <QString>

namespace analyzer {
class CommandOptions;
}

namespace analyzer::sim {

class AnalyzerDevice;

// analyzer-sim's options for the indicator in the programming socket.
namespace IndicatorOptions {
// Adds --no-indicator, --indicator-image and --indicator-fault.
void AddTo(CommandOptions& options);
// Sets the indicator up as the options ask; false with a reason for the user.
bool Apply(const CommandOptions& options, AnalyzerDevice& device, QString* error);
} // namespace IndicatorOptions

// A 64-byte indicator memory file; false with a reason.
bool LoadIndicatorImage(const QString& path, AnalyzerDevice& device, QString* error);

} // namespace analyzer::sim
