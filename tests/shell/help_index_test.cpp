#include "shell/help_index.h"
#include "support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <unistd.h>

namespace analyzer {
namespace {

// An index as the program reads it: lines in Windows-1251, CR LF between them.
QByteArray Index1251(const QStringList& lines) {
    // The last line gets an end too, and an empty string in the list becomes an empty line, which
    // one test uses to stop the reading.
    QStringEncoder to1251("Windows-1251");
    return to1251.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Returns the index by value so that tests can keep it const. The check is an EXPECT because gtest
// allows ASSERT only in functions that return void.
HelpIndex Read(const QStringList& lines, HelpIndexResult expected = HelpIndexResult::Read) {
    HelpIndex index;
    EXPECT_EQ(index.ReadContent(Index1251(lines)), expected);
    return index;
}

TEST(HelpIndex, OwnStyleLineGivesEveryField) {
    // The width field is the window width plus the list column of 230.
    const HelpIndex index =
        Read({QStringLiteral("[3]<Графики>(graph.txt){1}!1030?~TRUE`#Arial$%12^&32768*@0|")});
    // Each field sits between its own pair of delimiters: [number], <title>, (file), {listed},
    // !width?, ~own style`, #font$, %size^, &colour* and @bold|. The width is stored without the
    // list column: 1030 - 230 = 800.
    const HelpTopic& topic = index.Topic(3);
    EXPECT_EQ(topic.number, 3);
    EXPECT_EQ(topic.title, QStringLiteral("Графики"));
    EXPECT_EQ(topic.file, QStringLiteral("graph.txt"));
    EXPECT_EQ(topic.listed, 1);
    EXPECT_EQ(topic.width, 800);
    EXPECT_TRUE(topic.ownStyle);
    EXPECT_EQ(topic.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(topic.fontSize, 12);
    EXPECT_EQ(topic.fontColor, 32768u);
    EXPECT_EQ(topic.bold, 0);
    EXPECT_EQ(index.ListedTopics(), std::vector<uint8_t>{3});
}

TEST(HelpIndex, FieldRules) {
    struct Case {
        const char* what;
        QString line;
        int number;
        QString title;
        QString file;
        bool ownStyle;
    };
    // In Windows-1251 each letter takes one byte, so after the four bytes of [7]< the closing > is
    // byte 305. That lies beyond the first 255 in either encoding, and the title comes out empty
    // instead of cut.
    const QString longTitle(300, QChar(u'ж')); // 600 bytes in UTF-8
    // Some cases by number: 300 - 256 = 44 picks the topic; in >x< the end comes before the start,
    // so the title is empty while the file is still found; a blank before TRUE is enough to make
    // the style false.
    const Case cases[] = {
        {"fields in any order", QStringLiteral("~true`(a.txt)<Карта>[8]"), 8, "Карта", "a.txt",
         true},
        {"number modulo 256", QStringLiteral("[300]<Сорок четыре>"), 44, "Сорок четыре", "", false},
        {"closing delimiter first gives an empty value", QStringLiteral("[5]>x<(f.txt)"), 5, "",
         "f.txt", false},
        {"own style is TRUE in any case, anything else false", QStringLiteral("[6]<Шесть>~ TRUE`"),
         6, "Шесть", "", false},
        {"only the first 255 bytes carry values",
         QStringLiteral("[7]<") + longTitle + QStringLiteral(">(late.txt)"), 7, "", "", false},
        {"blanks around a number", QStringLiteral("[ 9 ]<Девять>"), 9, "Девять", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HelpIndex index = Read({c.line});
        const HelpTopic& topic = index.Topic(c.number);
        EXPECT_EQ(topic.number, c.number);
        EXPECT_EQ(topic.title, c.title);
        EXPECT_EQ(topic.file, c.file);
        EXPECT_EQ(topic.ownStyle, c.ownStyle);
    }
}

TEST(HelpIndex, BadNumbersChangeNothing) {
    // A line without a readable number belongs to no topic; a bad number field keeps its value.
    const HelpIndex index = Read({QStringLiteral("[x]<Никуда>(nowhere.txt){1}"),
                                  QStringLiteral("[1]<Один>(one.txt){да}!abc?%1e3^")});
    // Looks through all topics, since a line with an unreadable number could have landed in any
    // slot, such as 0.
    for (int n = 0; n < HelpIndex::TopicCount; ++n) {
        EXPECT_NE(index.Topic(n).file, QStringLiteral("nowhere.txt"));
    }
    // None of {да}, !abc? and %1e3^ is a plain whole number, so the three fields stay 0; 1e3 isn't
    // taken as 1000.
    EXPECT_EQ(index.Topic(1).listed, 0);
    EXPECT_EQ(index.Topic(1).width, 0);
    EXPECT_EQ(index.Topic(1).fontSize, 0);
    EXPECT_TRUE(index.ListedTopics().empty());
}

TEST(HelpIndex, ListOrderAndWhatIsListed) {
    const HelpIndex index = Read({
        QStringLiteral("[20]<Двадцать>(b.txt){1}"),
        QStringLiteral("[2]<Два>(a.txt){1}"),
        QStringLiteral("[4]<Скрытый>(hidden.txt){0}"),
        QStringLiteral("[5](untitled.txt){1}"),
        QStringLiteral("[6]<Число два>(c.txt){2}"),
    });
    // The list is sorted by number, not by line. Topic 4 is left out for its 0, topic 5 for having
    // no title and topic 6 because only exactly 1 counts as listed.
    EXPECT_EQ(index.ListedTopics(), (std::vector<uint8_t>{2, 20}));
    // Not listed, but still a topic that can be opened by its number.
    EXPECT_EQ(index.Topic(4).file, QStringLiteral("hidden.txt"));
}

TEST(HelpIndex, LineWithoutBracketsEndsTheReading) {
    const HelpIndex index = Read({QStringLiteral("[1]<Один>(one.txt){1}"), QString(),
                                  QStringLiteral("[2]<Два>(two.txt){1}")},
                                 HelpIndexResult::Stopped);
    // A stopped reading leaves the list empty although topic 1 was already stored with its listed
    // mark: topics are filled line by line, the list only by a reading that reaches the end.
    EXPECT_TRUE(index.ListedTopics().empty());
    EXPECT_EQ(index.Topic(1).file, QStringLiteral("one.txt")); // read before the stop
    EXPECT_TRUE(index.Topic(2).file.isEmpty());
}

TEST(HelpIndex, RereadingClearsTitlesFilesAndListedOnly) {
    HelpIndex index;
    // The same object is read twice, because what matters is what the first reading leaves behind.
    index.ReadContent(Index1251({QStringLiteral("[3]<Три>(three.txt){1}!1030?~TRUE`")}));
    index.ReadContent(Index1251({QStringLiteral("[4]<Четыре>(four.txt){1}")}));
    EXPECT_TRUE(index.Topic(3).title.isEmpty());
    EXPECT_TRUE(index.Topic(3).file.isEmpty());
    EXPECT_EQ(index.Topic(3).listed, 0);
    // The second index has no line for topic 3, so its width of 1030 - 230 = 800 and its own style
    // remain from the first.
    EXPECT_EQ(index.Topic(3).width, 800);
    EXPECT_TRUE(index.Topic(3).ownStyle);
    EXPECT_EQ(index.ListedTopics(), std::vector<uint8_t>{4});
}

TEST(HelpIndex, MissingFileAndUnixLineEnds) {
    test::TempProgramDir dir;
    HelpIndex index;
    EXPECT_EQ(index.Read(dir.file(QStringLiteral("Analyzer.lhp"))), HelpIndexResult::Missing);
    EXPECT_TRUE(index.ListedTopics().empty());

    QStringEncoder to1251("Windows-1251");
    dir.write(QStringLiteral("Analyzer.lhp"),
              to1251.encode(QStringLiteral("[0]<Общие>(a.txt){1}\n[1]<Связь>(b.txt){1}")));
    // The lines end in a bare LF and the last has no end at all; both topics must still be found.
    EXPECT_EQ(index.Read(dir.file(QStringLiteral("Analyzer.lhp"))), HelpIndexResult::Read);
    EXPECT_EQ(index.ListedTopics(), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(index.Topic(1).title, QStringLiteral("Связь"));
}

TEST(HelpWindowPlacement, GrowsCapsCentresAndKeepsMaximized) {
    struct Case {
        int topicWidth;
        int windowWidth;
        std::optional<HelpWindowPlacement> expected;
    };
    // The width is the topic's, capped at 1280 - 10 = 1270, but not less than the window already
    // has. The left edge is half of what remains, rounded down: (1280 - 791) / 2 = 244 and (1280 -
    // 1275) / 2 = 2.
    const Case cases[] = {
        {800, 791, HelpWindowPlacement{800, 240}},  // index width 1030 on a 1280 screen
        {1370, 791, HelpWindowPlacement{1270, 5}},  // index width 1600: capped
        {1270, 791, HelpWindowPlacement{1270, 5}},  // exactly the cap
        {600, 791, HelpWindowPlacement{791, 244}},  // never narrower, still centred
        {1269, 1275, HelpWindowPlacement{1275, 2}}, // keeps a window wider than the topic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topicWidth);
        EXPECT_EQ(PlaceHelpWindow(c.topicWidth, c.windowWidth, 1280, false), c.expected);
    }
    // A maximized window gets no placement at all, so the caller has nothing to apply.
    EXPECT_EQ(PlaceHelpWindow(1370, 791, 1280, true), std::nullopt);
}

TEST(HelpTextStyle, OwnStyleOrTheDefault) {
    const HelpTextStyle design{QStringLiteral("Arial"), 0x008000, 12, true};
    HelpTopic topic;
    // A new topic has no own style, so the default is taken whole and the topic's empty font
    // fields don't matter.
    EXPECT_EQ(TopicTextStyle(topic, design), design);

    topic.ownStyle = true;
    topic.fontName = QStringLiteral("Times New Roman");
    topic.fontSize = 14;
    topic.fontColor = 0x0000FF;
    // Once the own style is on, 0 is a real choice: it switches off the bold of the default.
    topic.bold = 0;
    EXPECT_EQ(TopicTextStyle(topic, design),
              (HelpTextStyle{QStringLiteral("Times New Roman"), 0x0000FF, 14, false}));
    topic.bold = 1;
    EXPECT_TRUE(TopicTextStyle(topic, design).bold);

    // An own style that names no font or size keeps those of the default.
    topic.fontName.clear();
    // An empty name and a size of 0 count as not given and fall back to Arial and 12, while colour
    // and bold still come from the topic.
    topic.fontSize = 0;
    EXPECT_EQ(TopicTextStyle(topic, design),
              (HelpTextStyle{QStringLiteral("Arial"), 0x0000FF, 12, true}));
}

TEST(HelpTextStyle, HoverLabelHasTwoBlanksAtBothEnds) {
    EXPECT_EQ(HoverLabelText(QStringLiteral("Сервисный режим")),
              QStringLiteral("  Сервисный режим  "));
}

// Lays out a help folder with a file, a subfolder and, beside it, a file that must stay out of
// reach.
class HelpTopicFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates help and help/sub in one call, before the files that go into them are written.
        QDir(dir.path()).mkpath(QStringLiteral("help/sub"));
        dir.write(QStringLiteral("help/topic.txt"), "Раздел справки");
        dir.write(QStringLiteral("help/sub/inner.txt"), "inner");
        dir.write(QStringLiteral("secret.txt"), "outside the help folder");
        help = dir.file(QStringLiteral("help"));
    }
    void link(const QString& target, const QString& name) {
        // The target is stored as given, so a relative one such as topic.txt is resolved from the
        // help folder, where the link lies.
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(help + QLatin1Char('/') + name).constData()),
                  0);
    }
    test::TempProgramDir dir;
    QString help;
};

TEST_F(HelpTopicFiles, OnlyFilesInsideTheHelpFolderOpen) {
    link(dir.file(QStringLiteral("secret.txt")), QStringLiteral("outside.txt"));
    link(QStringLiteral("topic.txt"), QStringLiteral("inside.txt"));
    link(dir.path(), QStringLiteral("up"));
    struct Case {
        QString name;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("topic.txt"), true},
        {QStringLiteral("sub/inner.txt"), true},
        {QStringLiteral("sub\\inner.txt"), true}, // written on Windows
        {QStringLiteral("inside.txt"), true},     // a link that stays inside
        {QStringLiteral("../secret.txt"), false},
        {QStringLiteral("sub/../../secret.txt"), false},
        {QStringLiteral("..\\secret.txt"), false},
        {dir.file(QStringLiteral("secret.txt")), false}, // absolute
        {QStringLiteral("outside.txt"), false},          // a link pointing outside
        {QStringLiteral("up/secret.txt"), false},        // through a linked folder
        {QStringLiteral("sub"), false},                  // a folder is no topic
        {QStringLiteral("missing.txt"), false},
        {QString(), false},
        {QStringLiteral("topic.txt") + QChar(u'\0') + QStringLiteral("x"), false},
        {QString(QChar(u'\0')), false},
    };
    // A name the file system cannot take is refused quietly: the index is read at every start.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(!HelpTopicFilePath(help, c.name).isEmpty(), c.opens);
        EXPECT_EQ(ReadHelpTopicText(help, c.name).has_value(), c.opens);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
    EXPECT_EQ(ReadHelpTopicText(help, QStringLiteral("topic.txt")),
              QStringLiteral("Раздел справки"));
}

} // namespace
} // namespace analyzer
