#include "util/command_options.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

TEST(CommandOptions, VersionOnlyWhereOfferedAndHelpBeforeAnyLaterError) {
    struct Case {
        QStringList arguments;
        bool offered;
        CommandOptions::Outcome outcome;
        const char* error;
    };
    using O = CommandOptions::Outcome;
    const Case cases[] = {
        {{"--version"}, true, O::Version, ""},
        {{"--version"}, false, O::Error, "неизвестный параметр: --version"},
        {{"--version=1"}, true, O::Error, "неизвестный параметр: --version"},
        {{"--demo", "--help", "--bogus"}, true, O::Help, ""},
        {{"--bogus", "--help"}, true, O::Error, "неизвестный параметр: --bogus"},
        {{"--dir"}, true, O::Error, "параметру --dir нужно значение DIR"},
        {{"--demo=yes"}, true, O::Error, "параметр --demo не принимает значения"},
        {{"-platform", "offscreen"}, true, O::Error, "лишний аргумент: -platform"},
        {{"--dir", "a", "--demo"}, true, O::Go, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CommandOptions options;
        options.Add({QStringLiteral("dir"), QStringLiteral("DIR"), QStringLiteral("a folder")});
        options.Add({QStringLiteral("demo"), {}, QStringLiteral("a switch")});
        if (c.offered) {
            options.OfferVersion();
        }
        EXPECT_EQ(options.Parse(c.arguments), c.outcome);
        EXPECT_EQ(options.Error(), QString::fromUtf8(c.error));
    }
}

TEST(CommandOptions, ARepeatableOptionKeepsEveryValueInOrderAndOthersStayOnce) {
    CommandOptions options;
    options.Add({QStringLiteral("from"), QStringLiteral("FILE"), QStringLiteral("a"), true});
    options.Add({QStringLiteral("db"), QStringLiteral("FILE"), QStringLiteral("b")});
    ASSERT_EQ(options.Parse({"--from", "a.Fbd", "--db", "x", "--from=b.Fbd"}),
              CommandOptions::Outcome::Go);
    EXPECT_EQ(options.Values(QStringLiteral("from")), (QStringList{"a.Fbd", "b.Fbd"}));
    EXPECT_EQ(options.Value(QStringLiteral("from")), QStringLiteral("b.Fbd"));
    EXPECT_EQ(options.Values(QStringLiteral("db")), QStringList{"x"});
    EXPECT_TRUE(options.Values(QStringLiteral("none")).isEmpty());

    EXPECT_EQ(options.Parse({"--db", "x", "--db", "y"}), CommandOptions::Outcome::Error);
    EXPECT_EQ(options.Error(), QStringLiteral("параметр --db указан дважды"));
    // A new parse forgets the values of the last one.
    ASSERT_EQ(options.Parse({"--db", "z"}), CommandOptions::Outcome::Go);
    EXPECT_FALSE(options.IsSet(QStringLiteral("from")));
}

TEST(HelpPage, OneFormFilledToEightyColumns) {
    CommandOptions options;
    options.Add({QStringLiteral("db"), QStringLiteral("FILE"),
                 QStringLiteral("файл базы данных программы, который читается целиком и "
                                "записывается\nчерез временный файл, так что прерванная запись "
                                "оставляет старый файл как был")});
    options.Add({QStringLiteral("a-very-long-option-name"), QStringLiteral("VALUE"),
                 QStringLiteral("под меткой")});
    options.OfferVersion();
    HelpPage page;
    page.usage = QStringLiteral("tool [параметры]");
    page.description = QStringLiteral("Первая строка,\nвторая строка.\n\nВторой абзац.");
    page.sections = {
        options.OptionsSection(),
        {QStringLiteral("Коды выхода"), {{QStringLiteral("0"), QStringLiteral("ок")}}}};
    page.closing = QStringLiteral("Конец.");

    EXPECT_EQ(page.Text().toStdString(),
              std::string("Использование: tool [параметры]\n"
                          "\n"
                          "Первая строка, вторая строка.\n"
                          "\n"
                          "Второй абзац.\n"
                          "\n"
                          "Параметры:\n"
                          "  --db FILE                     файл базы данных программы, "
                          "который читается\n"
                          "                                целиком и записывается через "
                          "временный файл,\n"
                          "                                так что прерванная запись "
                          "оставляет старый файл\n"
                          "                                как был\n"
                          "  --a-very-long-option-name VALUE\n"
                          "                                под меткой\n"
                          "  -h, --help                    эта справка\n"
                          "  --version                     версия программы\n"
                          "\n"
                          "Коды выхода:\n"
                          "  0   ок\n"
                          "\n"
                          "Конец.\n"));
    for (const QString& line : page.Text().split(QLatin1Char('\n'))) {
        EXPECT_LE(line.size(), 79) << line.toStdString();
        EXPECT_FALSE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
    }
}

} // namespace
} // namespace analyzer
