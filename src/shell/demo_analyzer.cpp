#include "shell/demo_analyzer.h"

#include "link/analyzer_link.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"

namespace analyzer {

namespace {
constexpr uint32_t SampleSeed = 2012;
}

struct DemoAnalyzer::Parts {
    // Must stay declared before the server, which holds a reference to it: members are destroyed
    // in reverse order, so the server goes first.
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
};

DemoAnalyzer::DemoAnalyzer() : parts_(std::make_unique<Parts>()) {
    parts_->device.FillSample(SampleIndicators, SampleSeed);
}

// Defined here because unique_ptr needs the complete Parts to delete it.
DemoAnalyzer::~DemoAnalyzer() = default;

bool DemoAnalyzer::Start(AnalyzerLink& link, QString* error) {
    if (!parts_->server.Start(error)) {
        return false;
    }
    parts_->server.SetPaced(true);
    // Named so wherever the port shows: the operator sees that the analyzer is the simulated one.
    portName_ = link.AddVirtualPort(parts_->server.SlavePath(), PortLabel());
    if (portName_.isEmpty()) {
        if (error != nullptr) {
            *error = QStringLiteral("no free port number for the demo analyzer");
        }
        parts_->server.Stop();
        return false;
    }
    return true;
}

uint32_t DemoAnalyzer::SerialNumber() const {
    return parts_->device.SerialNumber();
}

} // namespace analyzer
