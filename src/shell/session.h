#pragma once

#include "adapter/adapter_context.h"
#include "adapter/adapter_state.h"
#include "analysis/analysis_context.h"
#include "analysis/analysis_state.h"
#include "app/program_paths.h"
#include "app/program_settings.h"
#include "database/database_context.h"
#include "database/database_state.h"
#include "link/analyzer_link.h"
#include "memory/memory_context.h"
#include "memory/memory_state.h"
#include "programming/programming_context.h"
#include "report/report_context.h"
#include "service/service_context.h"
#include "service/service_state.h"
#include "util/clock.h"
#include "util/operator.h"

namespace analyzer {

// The state the whole program shares, owned by the main window (or a command of analyzer-cli):
// the seams, the settings and paths, the link and one small state per subsystem. It only owns
// and assembles: each subsystem is handed its context, what it uses of all this, and none
// reaches a sibling's state. Tests build a fresh one per test.
class Session {
public:
    Session(Operator& op, Clock& clock, ProgramPaths paths)
        : op(op), clock(clock), paths(std::move(paths)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Operator& op;
    Clock& clock;
    ProgramPaths paths;
    ProgramSettings settings;

    // The one road to the analyzer: LinkError, the reply, the found port, the progress mode.
    AnalyzerLink link{op, clock, settings, paths.PortMapPath};

    MemoryState memory;
    DatabaseState database;
    AnalysisState analysis;
    ServiceState service;
    AdapterState adapter;

    // The memory model sits below the database: the selected indicator reaches it as a number.
    MemoryContext ForMemory() {
        return {link, op, clock, memory, [this] {
                    return database.IndicatorBase[database.SelectedRow].IdNumber;
                }};
    }
    DatabaseContext ForDatabase() { return {link, op, clock, settings, paths, database}; }
    // The analysis and the reports read the table; neither changes it.
    AnalysisContext ForAnalysis() {
        return {op, clock, settings, paths.PipeGraphPath, analysis, database};
    }
    ServiceContext ForService() {
        return {link, op, clock, settings, paths.AccessCodesPath, service};
    }
    ProgrammingContext ForProgramming() { return {link, op, clock, paths.AccessCodesPath}; }
    AdapterContext ForAdapter() { return {link, op, adapter}; }
    ReportContext ForReport() { return {op, clock, settings, paths.DatabasePath, database}; }
};

} // namespace analyzer
