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

// The state the whole program shares, owned by the main window and handed to every window and
// operation explicitly: the seams, the settings and paths, and one small state per subsystem.
// Tests build a fresh one per test.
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

    // Analyzer link state: LinkError, ReplyBuffer, the found port, the progress mode, the port.
    AnalyzerLink link{op, clock, settings, paths.PortMapPath};

    MemoryState memory;
    DatabaseState database;
    AnalysisState analysis;
    ServiceState service;
    AdapterState adapter;

    // What each subsystem is handed of the state above: its own part and the seams it uses.
    AdapterContext ForAdapter() { return {link, op, adapter}; }
    // The memory model sits below the database: the selected indicator reaches it as a number.
    MemoryContext ForMemory() {
        return {link, op, clock, memory, [this] {
                    return database.IndicatorBase[database.SelectedRow].IdNumber;
                }};
    }
    DatabaseContext ForDatabase() { return {link, op, clock, settings, paths, database}; }
    AnalysisContext ForAnalysis() {
        return {op, clock, settings, paths.PipeGraphPath, analysis, database};
    }
    ReportContext ForReport() { return {op, clock, settings, paths.DatabasePath, database}; }
    ServiceContext ForService() {
        return {link, op, clock, settings, paths.AccessCodesPath, service};
    }
    ProgrammingContext ForProgramming() { return {link, op, clock, paths.AccessCodesPath}; }
};

} // namespace analyzer
