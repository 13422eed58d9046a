#pragma once

#include <QString>

#include <memory>

namespace analyzer {

class AnalyzerLink;

// The simulated analyzer of demo mode: sample indicators served on a pseudo-terminal at the
// real line speed, known to the link as a port of this run only, so a newcomer without an
// analyzer sees the program find one and read it.
class DemoAnalyzer {
public:
    static constexpr int SampleIndicators = 120;
    // What the port panel and the ports list add to the demo port's name: "COM1 (демо)".
    static QString PortLabel() { return QStringLiteral("демо"); }

    DemoAnalyzer();
    ~DemoAnalyzer();
    DemoAnalyzer(const DemoAnalyzer&) = delete;
    DemoAnalyzer& operator=(const DemoAnalyzer&) = delete;

    // Starts serving and adds the port to the link's port table; false with a reason.
    bool Start(AnalyzerLink& link, QString* error);
    // "COM<n>" once started.
    QString PortName() const { return portName_; }
    uint32_t SerialNumber() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QString portName_;
};

} // namespace analyzer
