#include "line_rig.h"

#include "database/database_files.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_memory.h"
#include "link/link_fixture.h"
#include "sim/reply_lengths.h"
#include "support/link_test_access.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace analyzer::reliability {

const char* FaultName(LineFault fault) {
    switch (fault) {
    case LineFault::StallAtStart:
        return "StallAtStart";
    case LineFault::StallAfterOne:
        return "StallAfterOne";
    case LineFault::StallHalf:
        return "StallHalf";
    case LineFault::StallAllButOne:
        return "StallAllButOne";
    case LineFault::NoReply:
        return "NoReply";
    case LineFault::NotRecognised:
        return "NotRecognised";
    case LineFault::Vanish:
        return "Vanish";
    }
    return "";
}

// An unrecognised command still gets a complete answer, so it is the one fault that does not leave
// the caller waiting for bytes.
bool LosesTheReply(LineFault fault) {
    return fault != LineFault::NotRecognised;
}

LineRig::LineRig()
    : session(std::make_unique<Session>(
          op, clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}))) {
    // The analyzer is the one port of this system.
    session->link.SetPortRoots(test::IsolatedPortRoots(dir));
    server = std::make_unique<sim::PtyServer>(device);
    linkPath = test::ServeAsPort(*server, dir, 1, QStringLiteral("analyzer1"));
}

// The session lets go of the port before the server behind it stops.
LineRig::~LineRig() {
    session->link.ClosePort();
    server->Stop();
}

int LineRig::ReplyLength(uint8_t command) const {
    const auto memory = device.Memory();
    // The record count is stored high byte first: bytes 1 and 4 give 1 * 256 + 4 = 260.
    return sim::ReplyLengthOf(command, memory[ActiveRecordCountAddress] * 256 +
                                           memory[ActiveRecordCountAddress + 1]);
}

void LineRig::Arm(LineFault fault, uint8_t command, int skip) {
    const int length = ReplyLength(command);
    device.SetFaultTarget({command}, skip);
    switch (fault) {
    case LineFault::StallAtStart:
        device.SetStallAfter(0);
        break;
    case LineFault::StallAfterOne:
        device.SetStallAfter(1);
        break;
    case LineFault::StallHalf:
        device.SetStallAfter(length / 2);
        break;
    case LineFault::StallAllButOne:
        device.SetStallAfter(length - 1);
        break;
    case LineFault::NoReply:
        device.SetNoReply(true);
        break;
    case LineFault::NotRecognised:
        device.SetNotRecognised({command});
        break;
    case LineFault::Vanish: {
        // The port goes once the program has the first half, whenever a loaded machine lets
        // either side get to it: never before the program could read those bytes, which a
        // vanishing device would take with it.
        const auto half = static_cast<uint32_t>(length / 2);
        server->VanishDuringReply(command, static_cast<int>(half), skip,
                                  sim::PtyServer::VanishWhen::OnceTaken);
        op.onEvents = [this, half] {
            if (LinkTestAccess::Port(session->link).InputCount() >= half) {
                server->BytesTaken();
            }
        };
        vanishArmed_ = true;
        break;
    }
    }
}

void LineRig::Heal() {
    device.SetNoReply(false);
    device.SetStallAfter(-1);
    device.SetNotRecognised({});
    device.SetFaultTarget({});
    server->VanishDuringReply(-1, 0);
    op.onEvents = nullptr;
    // A planned vanishing may still wait for its bytes to be taken: plugged in again either way.
    if (vanishArmed_ || !QFileInfo(linkPath).isSymLink()) {
        vanishArmed_ = false;
        server->Stop();
        QString error;
        EXPECT_TRUE(server->Start(&error, linkPath)) << error.toStdString();
    }
}

QByteArray LineRig::TableBytes() const {
    return DatabaseFileBytes(session->database.IndicatorBase);
}

std::map<QString, QByteArray> LineRig::FolderFiles() const {
    std::map<QString, QByteArray> files;
    const QDir folder(dir.path());
    // The analyzer's link leads to the pseudo-terminal, which is no file of the program.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        files[name] = dir.read(name);
    }
    return files;
}

QStringList LineRig::Shown() const {
    QStringList shown;
    for (size_t i = messagesSeen_; i < op.messages.size(); ++i) {
        shown << op.messages[i].text;
    }
    // New messages come first and new error boxes after them, whatever their order in time between
    // the two lists.
    shown << op.standardErrors.mid(errorsSeen_);
    return shown;
}

// Only moves the marks that Shown starts from; the operator's own lists stay whole.
void LineRig::Forget() {
    messagesSeen_ = op.messages.size();
    errorsSeen_ = op.standardErrors.size();
}

} // namespace analyzer::reliability
