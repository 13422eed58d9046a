#pragma once

#include "cli/output_folder.h"
#include "database/indicator_record.h"
#include "util/atomic_file.h"

#include <QByteArray>
#include <QString>

namespace analyzer::cli {

// The database file a command changes (download, merge): its folder checked and held against
// the program, its rows read, and the table written back whole only when it changed. Each step
// prints why it cannot go on.
class DatabaseFile {
public:
    explicit DatabaseFile(const QString& given);

    const QString& Path() const { return path_; }
    // The folder's lock, held from Claim on.
    const SingleInstance& Lock() const { return folder_.Lock(); }

    // The folder takes files and no program runs there. The program would write its own table
    // over the file at its next save, so it is kept out from now on, as a second copy of the
    // program is (and the leftovers of killed writes of the file go); advice tells the person
    // what to do instead.
    bool Claim(const QString& advice);
    // The file's rows into the table when the file exists; an empty table stays otherwise.
    bool Read(IndicatorBase& base);
    // Writes the table through a temporary file when it differs from what Read left, and says
    // which on standard output; false when the write failed (the old file stays).
    bool WriteIfChanged(const IndicatorBase& base, const AtomicWriteOptions& options);

private:
    QString path_;
    OutputFolder folder_;
    QByteArray read_;
};

} // namespace analyzer::cli
