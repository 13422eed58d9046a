// Every command that writes a file removes what its earlier writes, killed half way, left in
// the folder; only while it holds the folder, so a running program's save is never touched.
#include "app/folder_lock.h"
#include "cli_fixture.h"
#include "database/database_files.h"

#include <QDir>

namespace analyzer::cli::test {
namespace {

class Leftovers : public CliFixture {
protected:
    // What a killed write of `name` leaves, and names that only look like it.
    QStringList PlantLeftovers(const QString& name) {
        const QStringList left{QLatin1Char('.') + name + QStringLiteral(".Ab12Cd"),
                               QLatin1Char('.') + name + QStringLiteral(".q9W8e7")};
        for (const QString& temporary : left) {
            write(temporary, QByteArray(1000, 'x'));
        }
        return left;
    }
    const QStringList lookAlikes{QStringLiteral(".memory.bin.keep"),
                                 QStringLiteral(".notes.txt.Ab12Cd"),
                                 QStringLiteral("table.csv.Ab12Cd")};
    void PlantLookAlikes() {
        for (const QString& name : lookAlikes) {
            write(name, "the user's");
        }
    }
    void ExpectLookAlikesKept() {
        for (const QString& name : lookAlikes) {
            EXPECT_EQ(read(name), "the user's") << name.toStdString();
        }
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(file(name)); }

public: // named by the cases of a test as member pointers
    ToolRun Dump() {
        return Run({QStringLiteral("dump"), QStringLiteral("--out"),
                    file(QStringLiteral("memory.bin")), QStringLiteral("--port"),
                    QStringLiteral("COM20")});
    }
    ToolRun Export() {
        return RunRaw({QStringLiteral("export"), QStringLiteral("--db"),
                       file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--csv"),
                       file(QStringLiteral("table.csv"))});
    }
    ToolRun Report() {
        return RunRaw({QStringLiteral("report"), QStringLiteral("--db"),
                       file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--out"),
                       file(QStringLiteral("report.pdf")), QStringLiteral("--program-dir"),
                       dir.path()});
    }
    ToolRun Download() {
        return Run({QStringLiteral("download"), QStringLiteral("--db"),
                    file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--port"),
                    QStringLiteral("COM20")});
    }
};

TEST_F(Leftovers, EachCommandRemovesWhatItsOwnKilledWritesLeft) {
    device.FillSample(20, 4);
    StartSimulator();
    ASSERT_EQ(Download().exitCode, 0);
    PlantLookAlikes();

    struct Case {
        const char* command;
        QString file;
        ToolRun (Leftovers::*run)();
    };
    const Case cases[] = {
        {"dump", QStringLiteral("memory.bin"), &Leftovers::Dump},
        {"export", QStringLiteral("table.csv"), &Leftovers::Export},
        {"report", QStringLiteral("report.pdf"), &Leftovers::Report},
        // The database does not change on this run: nothing is written, the leftovers go all
        // the same.
        {"download", QStringLiteral("Analyzer.Fbd"), &Leftovers::Download},
    };
    for (const Case& c : cases) {
        const QStringList left = PlantLeftovers(c.file);
        const ToolRun run = (this->*c.run)();
        ASSERT_EQ(run.exitCode, 0) << c.command << run;
        for (const QString& name : left) {
            EXPECT_FALSE(Exists(name)) << c.command << ": " << name.toStdString();
        }
        EXPECT_TRUE(Exists(c.file)) << c.command;
        ExpectLookAlikesKept();
    }
    // In its program folder, download holds what the program would, and clears what the
    // program's start would: the temporaries of the program's own files.
    const QStringList programs = PlantLeftovers(QStringLiteral("Analyzer.ini")) +
                                 PlantLeftovers(QStringLiteral("Analyzer.ports"));
    ASSERT_EQ(Download().exitCode, 0);
    for (const QString& name : programs) {
        EXPECT_FALSE(Exists(name)) << name.toStdString();
    }
    // Let go at the end: no lock file stays behind.
    EXPECT_FALSE(Exists(QStringLiteral("Analyzer.lock")));
}

// The program running in the folder may be saving: what looks like a leftover may be its save
// in progress. The dump, the export and the report are written all the same; nothing else is
// touched.
TEST_F(Leftovers, NothingIsRemovedInAFolderTheProgramHolds) {
    device.FillSample(20, 4);
    StartSimulator();
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(IndicatorBase{}));
    SingleInstance program(dir.path());
    ASSERT_EQ(program.Acquire(), SingleInstance::Result::Acquired);
    const QStringList left = PlantLeftovers(QStringLiteral("memory.bin")) +
                             PlantLeftovers(QStringLiteral("table.csv")) +
                             PlantLeftovers(QStringLiteral("report.pdf"));
    ASSERT_EQ(Dump().exitCode, 0);
    ASSERT_EQ(Export().exitCode, 0);
    ASSERT_EQ(Report().exitCode, 0);
    EXPECT_EQ(read(QStringLiteral("memory.bin")).size(), 32768);
    EXPECT_TRUE(Exists(QStringLiteral("table.csv")));
    EXPECT_TRUE(Exists(QStringLiteral("report.pdf")));
    for (const QString& name : left) {
        EXPECT_TRUE(Exists(name)) << name.toStdString();
    }
}

} // namespace
} // namespace analyzer::cli::test
