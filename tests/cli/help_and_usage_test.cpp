#include "cli_fixture.h"

#include <QFileInfo>

namespace analyzer::cli::test {
namespace {

using HelpAndUsage = CliFixture;

TEST_F(HelpAndUsage, EverySubcommandHasItsHelp) {
    const std::pair<const char*, QStringList> commands[] = {
        {"ports", {"--program-dir DIR"}},
        {"identify", {"--port COMn", "--program-dir DIR", "--trace FILE"}},
        {"download", {"--db FILE", "--update-analyzer yes|no", "--port COMn", "--trace FILE"}},
        {"dump", {"--out FILE", "--port COMn", "--trace FILE"}},
        {"map", {"--port COMn", "--program-dir DIR", "--trace FILE"}},
        {"export", {"--db FILE", "--csv OUT"}},
        {"merge", {"--db FILE", "--from OTHER", "--conflicts ours|theirs"}},
    };
    const ToolRun overview = RunRaw({QStringLiteral("--help")});
    ASSERT_EQ(overview.exitCode, 0) << overview;
    for (const auto& [name, options] : commands) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(overview.out.contains(QStringLiteral("  ") + QLatin1String(name)));
        for (const QStringList& arguments :
             {QStringList{QLatin1String(name), QStringLiteral("--help")},
              QStringList{QStringLiteral("help"), QLatin1String(name)}}) {
            const ToolRun run = RunRaw(arguments);
            ASSERT_EQ(run.exitCode, 0) << run;
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("Использование: analyzer-cli ") +
                                           QLatin1String(name)))
                << run;
            for (const QString& option : options) {
                EXPECT_TRUE(run.out.contains(option)) << option.toStdString();
            }
            EXPECT_TRUE(run.err.isEmpty()) << run;
        }
    }
}

TEST_F(HelpAndUsage, AWrongCommandLineExitsWithCodeTwoAndSaysWhy) {
    // Some reasons quote the user's own word or the option with its value name. Using one file for
    // --db and --csv is refused because the export would overwrite the database it reads.
    const std::pair<QStringList, const char*> cases[] = {
        {{}, "не указана команда"},
        {{"frobnicate"}, "нет такой команды: frobnicate"},
        {{"help", "frobnicate"}, "нет такой команды: frobnicate"},
        {{"export", "--csv", "out.csv"}, "не указан параметр --db FILE"},
        {{"export", "--db", "a.Fbd"}, "не указан параметр --csv OUT"},
        {{"export", "--db", "a.Fbd", "--csv", "a.Fbd"}, "тот же файл"},
        {{"export", "--db"}, "параметру --db нужно значение FILE"},
        {{"export", "--verbose"}, "неизвестный параметр: --verbose"},
        {{"ports", "extra"}, "лишний аргумент: extra"},
        {{"download"}, "не указан параметр --db FILE"},
        {{"dump", "--port", "COM1"}, "не указан параметр --out FILE"},
        {{"map", "--port"}, "параметру --port нужно значение COMn"},
        {{"ports", "--program-dir", "a", "--program-dir", "b"}, "указан дважды"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = RunRaw(arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        // The colon is left out of the comparison, so the message may go on in another way after
        // the tool's name.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("analyzer-cli"))) << run;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(reason))) << run;
        EXPECT_TRUE(run.err.contains(QStringLiteral("--help"))) << run;
        // A script that reads standard output must not take an error text for a result.
        EXPECT_TRUE(run.out.isEmpty()) << run;
    }
}

TEST_F(HelpAndUsage, AProgramFolderThatIsNotThereIsRefusedAndNotCreated) {
    write(QStringLiteral("a-file"), "x");
    const std::pair<QString, const char*> cases[] = {
        {file(QStringLiteral("mistyped")), "нет; укажите существующую папку"},
        {file(QStringLiteral("a-file")), "не папка"},
    };
    for (const auto& [folder, reason] : cases) {
        for (const char* command : {"ports", "identify", "map"}) {
            SCOPED_TRACE(std::string(command) + " " + folder.toStdString());
            const ToolRun run =
                RunRaw({QLatin1String(command), QStringLiteral("--program-dir"), folder});
            EXPECT_EQ(run.exitCode, 2) << run;
            EXPECT_TRUE(run.err.contains(folder)) << run;
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(reason))) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("mistyped"))));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("a-file"))).isFile());
}

TEST_F(HelpAndUsage, VersionIsTheProgramsVersion) {
    const ToolRun run = RunRaw({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so nothing but the name, the version and a line end may be
    // printed.
    EXPECT_EQ(run.out, QStringLiteral("analyzer-cli 12.05.17\n"));
}

} // namespace
} // namespace analyzer::cli::test
