// The three programs of the suite on their command line: one language, one form of help, and the
// help and version told on a PC without a display.
#include "cli_fixture.h"
#include "util/program_version.h"

#include <QRegularExpression>

namespace analyzer::cli::test {
namespace {

struct Program {
    const char* name;
    const char* path;
};
constexpr Program Programs[] = {
    {"analyzer", ANALYZER_PATH},
    {"analyzer-cli", ANALYZER_CLI_PATH},
    {"analyzer-sim", ANALYZER_SIM_PATH},
};

// No display of any kind: a program that made its window application here would abort.
ToolRun RunHeadless(const Program& program, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    return RunProgram(QString::fromLatin1(program.path), arguments, env);
}

TEST(SuiteHelp, HelpAndVersionOfEveryProgramWithoutADisplay) {
    for (const Program& program : Programs) {
        const QString name = QString::fromLatin1(program.name);
        SCOPED_TRACE(program.name);
        for (const char* option : {"--help", "-h"}) {
            const ToolRun help = RunHeadless(program, {QString::fromLatin1(option)});
            ASSERT_EQ(help.exitCode, 0) << help;
            EXPECT_TRUE(help.err.isEmpty()) << help;
            EXPECT_TRUE(
                help.out.startsWith(QStringLiteral("Использование: ") + name + QLatin1Char(' ')))
                << help;
            for (const QString& part :
                 {QStringLiteral("\nПараметры:\n"), QStringLiteral("\n  -h, --help "),
                  QStringLiteral("\n  --version "), QStringLiteral("\nКоды выхода:\n")}) {
                EXPECT_TRUE(help.out.contains(part)) << part.toStdString() << "\n" << help;
            }
            for (const QString& line : help.out.split(QLatin1Char('\n'))) {
                EXPECT_LE(line.size(), 79) << line.toStdString();
                // Russian throughout: no English word of Qt's own help.
                EXPECT_FALSE(line.contains(QRegularExpression(
                    QStringLiteral("\\b(Usage|Options|Displays|Shows|Required)\\b"))))
                    << line.toStdString();
            }
        }
        const ToolRun version = RunHeadless(program, {QStringLiteral("--version")});
        EXPECT_EQ(version.exitCode, 0) << version;
        EXPECT_EQ(version.out, name + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n'));
        EXPECT_TRUE(version.err.isEmpty()) << version;
    }
    EXPECT_EQ(ProgramVersion(), QStringLiteral("12.05.17"));
}

TEST(SuiteHelp, AWrongOptionIsToldTheSameWayByEveryProgram) {
    for (const Program& program : Programs) {
        const QString name = QString::fromLatin1(program.name);
        SCOPED_TRACE(program.name);
        const ToolRun run = RunHeadless(program, {QStringLiteral("--bogus")});
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_TRUE(run.err.startsWith(name + QStringLiteral(": "))) << run;
        EXPECT_TRUE(run.err.contains(QStringLiteral("--bogus"))) << run;
        EXPECT_TRUE(
            run.err.endsWith(QStringLiteral("\nСправка: ") + name + QStringLiteral(" --help\n")))
            << run;
    }
}

} // namespace
} // namespace analyzer::cli::test
