// The help that ships with the program: its index, its topic files and the copy beside the
// program that the build makes.
#include "shell/help_index.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <set>

namespace analyzer {
namespace {

const QString SourceHelp = QStringLiteral(ANALYZER_HELP_SOURCE_DIR);
const QString BuiltHelp = QStringLiteral(ANALYZER_HELP_BUILD_DIR);

// The numbers the program opens: the help menu and F1, the pop-up menus, the colour menu and the
// "Справка" of the graph, text edit, memory map, single record, reset wizard, adapter and
// programming windows.
constexpr int OpenedTopics[] = {0, 3, 4, 8, 10, 12, 13, 16, 17, 18};

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShippedHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(index.Read(SourceHelp + QStringLiteral("/Analyzer.lhp")), HelpIndexResult::Read);
    }
    // The topic's text; fails the test when it is not proper UTF-8.
    QString Text(int topic) const {
        const QByteArray bytes = Bytes(SourceHelp + QLatin1Char('/') + index.Topic(topic).file);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError()) << index.Topic(topic).file.toStdString();
        return text;
    }
    HelpIndex index;
};

TEST_F(ShippedHelp, EveryTopicTheProgramOpensHasText) {
    for (const int topic : OpenedTopics) {
        SCOPED_TRACE(topic);
        EXPECT_FALSE(index.Topic(topic).title.isEmpty());
        EXPECT_EQ(index.Topic(topic).listed, 1);
        const std::optional<QString> text = ReadHelpTopicText(SourceHelp, index.Topic(topic).file);
        ASSERT_TRUE(text.has_value());
        // More than a heading: a topic worth opening.
        EXPECT_GT(text->trimmed().size(), 500);
    }
}

TEST_F(ShippedHelp, IndexIsWindows1251AndTitlesAreClean) {
    const QByteArray bytes = Bytes(SourceHelp + QStringLiteral("/Analyzer.lhp"));
    QStringDecoder from1251("Windows-1251");
    QStringEncoder to1251("Windows-1251");
    const QString text = from1251.decode(bytes);
    EXPECT_EQ(QByteArray(to1251.encode(text)), bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("Общие сведения о программе")));

    // A title holding another field's delimiter would break its line.
    const QRegularExpression delimiters(QStringLiteral("[\\[\\]<>(){}!?#$&*%^@|~`]"));
    for (const uint8_t topic : index.ListedTopics()) {
        SCOPED_TRACE(int(topic));
        EXPECT_FALSE(index.Topic(topic).title.contains(delimiters));
        EXPECT_FALSE(index.Topic(topic).file.isEmpty());
    }
    // The table of contents starts with the general topic, which F1 opens.
    ASSERT_FALSE(index.ListedTopics().empty());
    EXPECT_EQ(index.ListedTopics().front(), 0);
}

TEST_F(ShippedHelp, EveryFileIsATopicAndEveryTopicHasItsFile) {
    std::set<QString> named;
    for (const uint8_t topic : index.ListedTopics()) {
        SCOPED_TRACE(index.Topic(topic).file.toStdString());
        EXPECT_TRUE(named.insert(index.Topic(topic).file).second); // one file per topic
        EXPECT_FALSE(Text(topic).trimmed().isEmpty());
    }
    for (const QString& file : QDir(SourceHelp).entryList(QDir::Files | QDir::Hidden)) {
        if (file != QLatin1String("Analyzer.lhp")) {
            EXPECT_TRUE(named.contains(file)) << file.toStdString();
        }
    }
}

TEST_F(ShippedHelp, CrossReferencesNameTopics) {
    std::set<QString> titles;
    for (const uint8_t topic : index.ListedTopics()) {
        titles.insert(index.Topic(topic).title);
    }
    // "см. «…»", "в разделе «…»", "разделы «…» и «…»"
    const QRegularExpression reference(
        QStringLiteral("(?:см\\.|[Рр]аздел[аеы]?)\\s+«([^»]+)»(?:\\s+и\\s+«([^»]+)»)?"));
    int references = 0;
    for (const uint8_t topic : index.ListedTopics()) {
        const QString text = Text(topic);
        for (auto match = reference.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            for (int group = 1; group <= 2; ++group) {
                const QString title = found.captured(group);
                if (!title.isEmpty()) {
                    ++references;
                    EXPECT_TRUE(titles.contains(title))
                        << index.Topic(topic).file.toStdString() << ": " << title.toStdString();
                }
            }
        }
    }
    EXPECT_GT(references, 20);
}

// What this program has beyond the analyzer's own functions each has a topic of the list that
// tells how to use it.
TEST_F(ShippedHelp, WhatTheProgramAddsHasItsTopics) {
    const std::pair<const char*, QStringList> added[] = {
        {"Экспорт таблицы в CSV", {"«Файл» → «Экспорт таблицы в CSV...»", "точкой с запятой"}},
        {"Журнал обмена с анализатором",
         {"«Справка» → «Журнал обмена с анализатором...»", "электронной почте", "--trace",
          "silent"}},
        {"Программа analyzer-cli",
         {"analyzer-cli ports", "analyzer-cli download", "--program-dir"}},
        {"Подключение в Linux: порты, права, ModemManager",
         {"dialout", "ModemManager", "нет устройства", "занят: "}},
        {"Отчёт по базе данных и карточка индикатора",
         {"«Файл» → «Отчёт по базе данных...»", "«Карточка индикатора...»", "Сохранить в PDF",
          "analyzer-cli report"}},
        {"Работа без анализатора: демо и имитатор",
         {"--demo", "~/.local/share/Analyzer/demo", "«COM1 (демо)»", "analyzer-sim"}},
    };
    for (const auto& [title, phrases] : added) {
        SCOPED_TRACE(title);
        int found = -1;
        for (const uint8_t topic : index.ListedTopics()) {
            if (index.Topic(topic).title == QString::fromUtf8(title)) {
                found = topic;
            }
        }
        ASSERT_GE(found, 0) << "not in the list";
        const QString text = Text(found);
        for (const QString& phrase : phrases) {
            EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString();
        }
    }
}

TEST(HelpBesideTheProgram, BuildCopiesTheHelp) {
    const QStringList source = QDir(SourceHelp).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QDir(BuiltHelp).entryList(QDir::Files | QDir::Hidden), source);
    for (const QString& file : source) {
        EXPECT_EQ(Bytes(BuiltHelp + QLatin1Char('/') + file),
                  Bytes(SourceHelp + QLatin1Char('/') + file))
            << file.toStdString();
    }
}

} // namespace
} // namespace analyzer
