// A pipe or a folder where a file of the program is expected: refused with a message, unopened,
// instead of a read that waits for ever.
#include "cli_fixture.h"
#include "support/pipe_in_place.h"

#include <QDir>

namespace analyzer::cli::test {
namespace {

// Within this a command must have ended; a hang is killed then.
constexpr int Bound = 20000;

class NotRegularFiles : public CliFixture {
protected:
    // What stands in the file's place: a pipe or a folder.
    enum class Kind { Pipe, Folder };
    std::unique_ptr<analyzer::test::PipeInPlace> Put(Kind kind, const QString& name) {
        if (kind == Kind::Folder) {
            EXPECT_TRUE(QDir(dir.path()).mkdir(name));
            return nullptr;
        }
        auto pipe = std::make_unique<analyzer::test::PipeInPlace>(file(name));
        EXPECT_TRUE(pipe->Created());
        return pipe;
    }
    static QString KindText(Kind kind) {
        return kind == Kind::Pipe ? QStringLiteral("это не обычный файл, а именованный канал")
                                  : QStringLiteral("это не обычный файл, а папка");
    }
};

TEST_F(NotRegularFiles, PortsTellsOfAPortMapOrSettingsThatAreNoFiles) {
    for (const Kind kind : {Kind::Pipe, Kind::Folder}) {
        for (const char* name : {"Analyzer.ports", "Analyzer.ini"}) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(kind == Kind::Pipe ? "pipe" : "folder");
            const auto pipe = Put(kind, QLatin1String(name));
            const ToolRun run = RunRaw(
                {QStringLiteral("ports"), QStringLiteral("--program-dir"), dir.path()}, Bound);
            EXPECT_EQ(run.exitCode, 0) << run;
            EXPECT_TRUE(run.err.contains(KindText(kind))) << run;
            EXPECT_TRUE(run.err.contains(QLatin1String(name))) << run;
            if (pipe) {
                EXPECT_FALSE(pipe->Rescued()) << "the command waited on the pipe";
                EXPECT_TRUE(pipe->StillAPipe()) << "written over";
            }
            QFile::remove(file(QLatin1String(name)));
            QDir(dir.path()).rmdir(QLatin1String(name));
        }
    }
}

TEST_F(NotRegularFiles, ExportReportAndDownloadRefuseADatabaseThatIsNoFile) {
    StartSimulator();
    for (const Kind kind : {Kind::Pipe, Kind::Folder}) {
        SCOPED_TRACE(kind == Kind::Pipe ? "pipe" : "folder");
        const auto pipe = Put(kind, QStringLiteral("base.Fbd"));
        const ToolRun exported = RunRaw({QStringLiteral("export"), QStringLiteral("--db"),
                                         file(QStringLiteral("base.Fbd")), QStringLiteral("--csv"),
                                         file(QStringLiteral("out.csv"))},
                                        Bound);
        EXPECT_EQ(exported.exitCode, 1) << exported;
        EXPECT_TRUE(exported.err.contains(KindText(kind))) << exported;
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.csv"))));
        const ToolRun reported =
            RunRaw({QStringLiteral("report"), QStringLiteral("--db"),
                    file(QStringLiteral("base.Fbd")), QStringLiteral("--out"),
                    file(QStringLiteral("out.pdf")), QStringLiteral("--program-dir"), dir.path()},
                   Bound);
        EXPECT_EQ(reported.exitCode, 1) << reported;
        EXPECT_TRUE(reported.err.contains(KindText(kind))) << reported;
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.pdf"))));

        const ToolRun downloaded = Run({QStringLiteral("download"), QStringLiteral("--db"),
                                        file(QStringLiteral("base.Fbd")), QStringLiteral("--port"),
                                        QStringLiteral("COM20")});
        EXPECT_EQ(downloaded.exitCode, 1) << downloaded;
        EXPECT_TRUE(downloaded.err.contains(KindText(kind))) << downloaded;
        EXPECT_TRUE(device.RequestLog().empty()); // refused before the analyzer was asked
        if (pipe) {
            EXPECT_FALSE(pipe->Rescued()) << "a command waited on the pipe";
            EXPECT_TRUE(pipe->StillAPipe()) << "written over";
        }
        QFile::remove(file(QStringLiteral("base.Fbd")));
        QDir(dir.path()).rmdir(QStringLiteral("base.Fbd"));
    }
}

// A link to a regular file is that file.
TEST_F(NotRegularFiles, ALinkToADatabaseFileIsRead) {
    write(QStringLiteral("real.Fbd"), QByteArray(960000, '\0'));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("real.Fbd")), file(QStringLiteral("link.Fbd"))));
    const ToolRun run =
        RunRaw({QStringLiteral("export"), QStringLiteral("--db"), file(QStringLiteral("link.Fbd")),
                QStringLiteral("--csv"), file(QStringLiteral("out.csv"))},
               Bound);
    EXPECT_EQ(run.exitCode, 0) << run;
}

} // namespace
} // namespace analyzer::cli::test
