#pragma once

// The rows of the fault matrix (fault_matrix_test.cpp): an operation that talks to the
// analyzer, the exchanges a fault is aimed at, and what each faulty run must end with.

#include "line_rig.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace analyzer::reliability {

inline const QString NoLink = QStringLiteral("Нет связи через СОМ порт.");
inline const QString NotKnown = QStringLiteral("Команда анализатором не опознана!");
inline const QString NotFound = QStringLiteral(" Ошибка открытия порта или устройство не готово.");

// What one faulty run must end with.
struct Expectation {
    bool succeeds = false;
    QStringList shown;  // every message, exactly, in order
    QString lastStatus; // empty: not checked
    // The analyzer's record pages may change only as the operation's own check allows.
    bool recordsUnchanged = true;
    std::function<void(LineRig&)> check; // more, where the operation needs it
    // The messages depend on the bytes the fault left behind: `check` judges them.
    bool shownByCheck = false;
};

inline Expectation Fails(QStringList shown, QString status = {}) {
    Expectation e;
    e.shown = std::move(shown);
    e.lastStatus = std::move(status);
    return e;
}
inline Expectation Succeeds(QStringList shown, QString status) {
    Expectation e = Fails(std::move(shown), std::move(status));
    e.succeeds = true;
    return e;
}

// The exchange a fault is aimed at: the reply to a command after the first `skip` ones.
struct Aim {
    Aim(uint8_t aimedCommand, int spared = 0) : command(aimedCommand), skip(spared) {}
    uint8_t command;
    int skip;
};

struct LineOperation {
    const char* name;
    std::vector<Aim> aims;
    std::function<void(LineRig&)> prepare;
    std::function<void(LineRig&)> run;
    std::function<Expectation(const Aim& aim, LineFault fault)> expect;
    bool findAnalyzerFirst = true; // false: the fault meets the port search
    bool loadsRecords = false;     // a healthy run afterwards gives the healthy table
    // Runs the operation again once the analyzer is healthy and checks that it works.
    std::function<void(LineRig&)> healthyAgain = nullptr;
};

// The first record page of the analyzer that holds an indicator, and a page's bytes.
RecordPage PageOf(const LineRig& rig, int page);
int FirstUsedPage(const LineRig& rig);

// The rows of each subsystem.
std::vector<LineOperation> AdapterOperations();
std::vector<LineOperation> MemoryOperations();
std::vector<LineOperation> ProgrammingOperations();
std::vector<LineOperation> ServiceOperations();

} // namespace analyzer::reliability
