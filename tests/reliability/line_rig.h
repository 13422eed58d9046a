#pragma once

#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace analyzer::reliability {

// What can go wrong with one reply on the line.
enum class LineFault {
    StallAtStart,   // the reply never starts (the command was carried out)
    StallAfterOne,  // one byte, then nothing
    StallHalf,      // half of the reply, then nothing
    StallAllButOne, // all but the last byte
    NoReply,        // the analyzer neither answers nor acts
    NotRecognised,  // 222, 222, 222
    Vanish,         // the port disappears half way through the reply (a pulled USB cable)
};
constexpr LineFault AllLineFaults[] = {LineFault::StallAtStart, LineFault::StallAfterOne,
                                       LineFault::StallHalf,    LineFault::StallAllButOne,
                                       LineFault::NoReply,      LineFault::NotRecognised,
                                       LineFault::Vanish};
const char* FaultName(LineFault fault);
// The faults after which the reply is simply missing or cut short.
bool LosesTheReply(LineFault fault);

// A program session whose only serial port is a simulated analyzer on a pseudo-terminal, in a
// fresh program folder, with faults to arm and a cable to plug in again.
class LineRig {
public:
    LineRig();
    ~LineRig();
    LineRig(const LineRig&) = delete;
    LineRig& operator=(const LineRig&) = delete;

    // The reply to `command` after the first `skip` ones (and, for the stall, no-reply and
    // not-recognised faults, every later one) goes wrong this way.
    void Arm(LineFault fault, uint8_t command, int skip = 0);
    // A healthy analyzer on a plugged-in port again; the session is not touched.
    void Heal();
    // The length of the reply to a command as the analyzer's memory stands now.
    int ReplyLength(uint8_t command) const;

    // Snapshots of what must not change when an operation fails before changing it.
    QByteArray TableBytes() const;
    std::map<QString, QByteArray> FolderFiles() const;
    // Everything the person was shown since the last Forget(), in order: message texts and
    // standard error boxes.
    QStringList Shown() const;
    void Forget();

    test::TempProgramDir dir;
    test::ScriptedOperator op;
    test::TestClock clock;
    std::unique_ptr<Session> session;
    sim::AnalyzerDevice device;
    std::unique_ptr<sim::PtyServer> server;
    QString linkPath;

private:
    bool vanishArmed_ = false;
    size_t messagesSeen_ = 0;
    qsizetype errorsSeen_ = 0;
};

} // namespace analyzer::reliability
