#pragma once

#include "database/indicator_record.h"
#include "shell/session.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QDir>

namespace analyzer::test {

// A fresh program folder, a scripted operator, a clock without pauses and a session over them.
struct DatabaseFixture {
    TempProgramDir dir;
    ScriptedOperator op;
    TestClock clock;
    Session session{op, clock,
                    ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {})};

    QString databaseName() const { return QStringLiteral("Analyzer.Fbd"); }
    QString archiveName() const { return QStringLiteral("Analyzer.Fbda"); }
};

// A plausible plate indicator: made and initialised in 2010, the first `corroded` of its
// `count - 1` elements activated a year apart from 2011.
inline IndicatorRecord SampleRecord(uint32_t number, int count = 11, int corroded = 3) {
    IndicatorRecord r;
    r.IdNumber = number;
    r.MadeDate = {10, 1, 15};
    r.ElementCount = static_cast<uint8_t>(count);
    r.ElementThickness = 100;
    r.InitDate = {10, 2, 1};
    r.DateSlots[0] = r.InitDate;
    for (int k = 1; k <= corroded; ++k) {
        r.DateSlots[static_cast<size_t>(k)] = {static_cast<uint8_t>(10 + k), 3, 1};
    }
    r.DateSlots[16] = {static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
                       static_cast<uint8_t>(number)};
    r.AnalyzerNumber = 777;
    return r;
}

} // namespace analyzer::test
