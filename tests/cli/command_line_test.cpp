/*
 * Exercises the option parser inside the test process, without starting the tool. Parse hands back
 * nothing when the command may go on and an exit code when it must stop, so the tests ask for
 * values after it has handed back nothing. Required covers the option a command cannot do without,
 * and the last test checks how the text of a port option becomes a number.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace analyzer::cli {
namespace {

// One option that takes a value and one switch. The empty second field is what makes "quick" a
// switch: its help line shows no value and "--quick=yes" is refused.
CommandLine MakeLine() {
    CommandLine line(QStringLiteral("test"), QStringLiteral("test --db FILE"), QStringLiteral("-"));
    line.Add({QStringLiteral("db"), QStringLiteral("FILE"), QStringLiteral("a file")});
    line.Add({QStringLiteral("quick"), {}, QStringLiteral("a switch")});
    return line;
}

TEST(CommandLine, ParsesValuesAndSwitchesAndRefusesEverythingElse) {
    struct Case {
        QStringList arguments;
        std::optional<int> exit; // nothing: the command goes on
        QString db;
        bool quick;
    };
    // A value may follow as the next argument or after an equals sign, and an empty one is refused
    // in both forms. Help wins over a later mistake: "--help --unknown" ends with Done, not Usage.
    const Case cases[] = {
        {{}, {}, {}, false},
        {{"--db", "a.Fbd"}, {}, "a.Fbd", false},
        {{"--db=a b.Fbd", "--quick"}, {}, "a b.Fbd", true},
        {{"--quick", "--db", "-x"}, {}, "-x", true}, // a value may start with a dash
        {{"--db"}, Exit::Usage, {}, false},
        {{"--db="}, Exit::Usage, {}, false},
        {{"--db", ""}, Exit::Usage, {}, false},
        {{"--quick=yes"}, Exit::Usage, {}, false},
        {{"--db", "a", "--db", "b"}, Exit::Usage, {}, false},
        {{"a.Fbd"}, Exit::Usage, {}, false},
        {{"--"}, Exit::Usage, {}, false},
        {{"-q"}, Exit::Usage, {}, false},
        {{"--unknown"}, Exit::Usage, {}, false},
        {{"--db", "a", "-h"}, Exit::Done, {}, false},
        {{"--help", "--unknown"}, Exit::Done, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CommandLine line = MakeLine();
        const std::optional<int> exit = line.Parse(c.arguments);
        EXPECT_EQ(exit, c.exit);
        // After an exit code the values are not looked at. An empty db in the table equals an
        // unset value, because a null QString compares equal to an empty one.
        if (!exit) {
            EXPECT_EQ(line.Value(QStringLiteral("db")), c.db);
            EXPECT_EQ(line.IsSet(QStringLiteral("quick")), c.quick);
        }
    }
}

TEST(CommandLine, ARequiredOptionThatIsMissingIsAUsageError) {
    CommandLine line = MakeLine();
    // An optional that holds 0 still converts to true, so this fails on any exit code, also on
    // that of a success.
    ASSERT_FALSE(line.Parse({QStringLiteral("--quick")}));
    EXPECT_FALSE(line.Required(QStringLiteral("db")));
    ASSERT_FALSE(line.Parse({QStringLiteral("--db"), QStringLiteral("x")}));
    EXPECT_EQ(line.Required(QStringLiteral("db")), QStringLiteral("x"));
}

TEST(CommandLine, HelpListsEveryOptionWithItsValue) {
    const QString help = MakeLine().HelpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Использование: analyzer-cli test --db FILE\n")));
    // The descriptions line up: "--db FILE" is 9 characters and 4 spaces, "--quick" 7 and 6, "-h,
    // --help" 10 and 3, so each starts 13 characters after the indent.
    EXPECT_TRUE(help.contains(QStringLiteral("  --db FILE    a file\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("  --quick      a switch\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("  -h, --help   эта справка\n")));
}

TEST(CommandLine, PortNamesAreComOneToTwoHundredFiftyFive) {
    // The whole text has to match. Letter case does not matter, but a leading zero or a trailing
    // space gives no number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"COM1", 1},   {"com20", 20}, {"COM255", 255}, {"COM256", {}},       {"COM0", {}},
        {"COM01", {}}, {"COM", {}},   {"COM1 ", {}},   {"/dev/ttyUSB0", {}}, {"COM1000", {}},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(ParsePortOption(QString::fromLatin1(text)), number) << text;
    }
}

} // namespace
} // namespace analyzer::cli
