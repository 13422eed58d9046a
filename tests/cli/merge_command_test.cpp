#include "app/startup.h"
#include "cli/conflict_question.h"
#include "cli_fixture.h"
#include "database/database_files.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace analyzer::cli::test {
namespace {

class MergeCommand : public CliFixture {
protected:
    QString database() const { return file(QStringLiteral("Analyzer.Fbd")); }
    QString other(const QString& name) const { return elsewhere.filePath(name); }
    void writeOther(const QString& name, const IndicatorBase& base) const {
        QFile f(other(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(DatabaseFileBytes(base));
    }
    // The command with a file of its own for each --from; the command line's own standard input
    // is a pipe, never a terminal.
    ToolRun Merge(const QStringList& from, QStringList more = {}) {
        QStringList arguments{QStringLiteral("merge"), QStringLiteral("--db"), database()};
        for (const QString& name : from) {
            arguments << QStringLiteral("--from") << other(name);
        }
        return RunRaw(arguments + more);
    }
    IndicatorBase ReadBack() const {
        IndicatorBase base;
        EXPECT_TRUE(ReadDatabaseFile(database(), base).complete);
        return base;
    }
    // Files the folder holds besides the database: a temporary file left by a write.
    QStringList Leftovers() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir elsewheres;
    QDir elsewhere{elsewheres.path()};
};

IndicatorRecord WithNotes(IndicatorRecord r, const char* text, double wall) {
    r.SetInfoTextBytes(QByteArray(text));
    r.PipeWall = wall;
    return r;
}

TEST_F(MergeCommand, TwoComputersFilesBecomeOneAndASecondRunChangesNothing) {
    IndicatorBase ours;
    ours[1] = WithNotes(Indicator(1, 2), "у моста", 0.0);
    ours[2] = Indicator(2, 5);
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(ours));
    IndicatorBase b;
    b[1] = WithNotes(Indicator(1, 4), "", 7.5); // newer, with a wall
    b[2] = Indicator(2, 3);                     // older
    b[3] = Indicator(3, 1);
    writeOther(QStringLiteral("B.Fbd"), b);
    IndicatorBase c;
    c[1] = Indicator(4, 0);
    c[2] = Indicator(3, 1);
    writeOther(QStringLiteral("C.Fbda"), c);

    const ToolRun run = Merge({QStringLiteral("B.Fbd"), QStringLiteral("C.Fbda")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out,
              other(QStringLiteral("B.Fbd")) +
                  QStringLiteral(": новых: 1, обновлено: 1, без изменений: 0, устаревших "
                                 "в файле: 1, с расхождениями: 0\n") +
                  other(QStringLiteral("C.Fbda")) +
                  QStringLiteral(": новых: 1, обновлено: 0, без изменений: 1, устаревших "
                                 "в файле: 0, с расхождениями: 0\nБаза данных записана: ") +
                  database() + QLatin1Char('\n'));
    EXPECT_TRUE(run.err.isEmpty()) << run;
    const IndicatorBase merged = ReadBack();
    EXPECT_EQ(merged[1].DateSlots, Indicator(1, 4).DateSlots);
    EXPECT_EQ(merged[1].InfoText(), QStringLiteral("у моста"));
    EXPECT_EQ(merged[1].PipeWall, 7.5);
    EXPECT_EQ(merged[2], ours[2]);
    EXPECT_EQ(merged[3].IdNumber, 3u);
    EXPECT_EQ(merged[4].IdNumber, 4u);
    EXPECT_EQ(Leftovers(), QStringList{QStringLiteral("Analyzer.Fbd")});

    const QByteArray written = read(QStringLiteral("Analyzer.Fbd"));
    const QDateTime modified = QFileInfo(database()).lastModified();
    const ToolRun again = Merge({QStringLiteral("B.Fbd"), QStringLiteral("C.Fbda")});
    ASSERT_EQ(again.exitCode, 0) << again;
    EXPECT_TRUE(again.out.endsWith(QStringLiteral("База данных не изменилась: ") + database() +
                                   QLatin1Char('\n')))
        << again;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), written);
    EXPECT_EQ(QFileInfo(database()).lastModified(), modified);

    // A database that is not there yet is made from the files.
    QFile::remove(database());
    const ToolRun fresh = Merge({QStringLiteral("C.Fbda")});
    ASSERT_EQ(fresh.exitCode, 0) << fresh;
    EXPECT_EQ(ReadBack()[1], c[1]);
}

TEST_F(MergeCommand, ConflictsAreDecidedByTheOptionOrNotAtAll) {
    IndicatorBase ours;
    ours[1] = WithNotes(Indicator(1, 2), "наш", 5.0);
    ours[2] = WithNotes(Indicator(2, 2), "наш", 0.0);
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(ours));
    const QByteArray before = read(QStringLiteral("Analyzer.Fbd"));
    IndicatorBase theirs;
    theirs[1] = WithNotes(Indicator(1, 2), "их", 6.0);
    theirs[2] = WithNotes(Indicator(2, 2), "их", 0.0);
    writeOther(QStringLiteral("B.Fbd"), theirs);

    IndicatorBase fresh;
    fresh[1] = Indicator(3, 1);
    writeOther(QStringLiteral("new.Fbd"), fresh);

    // Standard input is no terminal here: nobody can decide, so nothing is written, not even
    // what the first file brought, and no summary is printed.
    const ToolRun refused = Merge({QStringLiteral("new.Fbd"), QStringLiteral("B.Fbd")});
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.out.isEmpty()) << refused;
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("analyzer-cli: расхождение по индикатору 1 (строка базы 1) и файлу ") +
        other(QStringLiteral("B.Fbd")) +
        QStringLiteral(":\n  текст в базе:  «наш»\n  текст в файле: «их»\n  толщина стенки "
                       "трубы в базе: 5.00 мм, в файле: 6.00 мм\n")))
        << refused;
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--conflicts ours"))) << refused;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), before);

    const ToolRun kept = Merge({QStringLiteral("B.Fbd")}, {"--conflicts", "ours"});
    ASSERT_EQ(kept.exitCode, 0) << kept;
    EXPECT_TRUE(kept.out.contains(QStringLiteral("с расхождениями: 2 (взято из файла: 0)")))
        << kept;
    EXPECT_TRUE(kept.out.contains(QStringLiteral("База данных не изменилась"))) << kept;
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), before);

    const ToolRun taken = Merge({QStringLiteral("B.Fbd")}, {"--conflicts=theirs"});
    ASSERT_EQ(taken.exitCode, 0) << taken;
    EXPECT_TRUE(taken.out.contains(QStringLiteral("обновлено: 2"))) << taken;
    const IndicatorBase merged = ReadBack();
    EXPECT_EQ(merged[1].InfoText(), QStringLiteral("их"));
    EXPECT_EQ(merged[1].PipeWall, 6.0);
    EXPECT_EQ(merged[2].InfoText(), QStringLiteral("их"));
}

TEST_F(MergeCommand, ABadFileLeavesTheDatabaseByteIdentical) {
    IndicatorBase ours;
    ours[1] = Indicator(1, 2);
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(ours));
    const QByteArray before = read(QStringLiteral("Analyzer.Fbd"));
    IndicatorBase good;
    good[1] = Indicator(9, 1);
    writeOther(QStringLiteral("good.Fbd"), good);
    IndicatorBase bad = good;
    bad[3] = Indicator(10, 2);
    bad[3].DateSlots[2].Month = 13;
    writeOther(QStringLiteral("bad.Fbd"), bad);
    {
        QFile f(other(QStringLiteral("short.Fbd")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1234, '\x01'));
    }
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("good.Fbd"), QStringLiteral("bad.Fbd")},
         QStringLiteral("analyzer-cli: Файл ") + other(QStringLiteral("bad.Fbd")) +
             QStringLiteral(" не является базой данных программы:\nзапись 3 (индикатор 10), дата "
                            "активации ЭИ 2: месяц 13.\nФайл базы данных не изменён.\n")},
        {{QStringLiteral("short.Fbd")}, QStringLiteral("его размер 1234 байт")},
        {{QStringLiteral("absent.Fbd")}, QStringLiteral(" не найден.")},
    };
    for (const auto& [from, message] : cases) {
        SCOPED_TRACE(from.join(' ').toStdString());
        const ToolRun run = Merge(from);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.err.contains(message)) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")), before);
    }
    // The database itself short: refused as every command refuses it.
    write(QStringLiteral("Analyzer.Fbd"), QByteArray(1000, '\0'));
    EXPECT_EQ(Merge({QStringLiteral("good.Fbd")}).exitCode, 1);
    EXPECT_EQ(read(QStringLiteral("Analyzer.Fbd")).size(), 1000);
}

TEST_F(MergeCommand, AFullDatabaseTakesWhatFitsAndSaysSo) {
    IndicatorBase ours;
    for (int row = 1; row < IndicatorBase::RowCount; ++row) {
        ours[row] = Indicator(static_cast<uint32_t>(10000 + row), 1);
    }
    write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(ours));
    IndicatorBase b;
    b[1] = Indicator(1, 1);
    b[2] = Indicator(2, 1);
    b[3] = Indicator(3, 1);
    writeOther(QStringLiteral("B.Fbd"), b);
    writeOther(QStringLiteral("C.Fbd"), b);
    const ToolRun run = Merge({QStringLiteral("B.Fbd"), QStringLiteral("C.Fbd")});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.out.contains(QStringLiteral("новых: 1, "))) << run;
    EXPECT_TRUE(run.out.contains(QStringLiteral("пропущено (база переполнена): 2"))) << run;
    EXPECT_FALSE(run.out.contains(other(QStringLiteral("C.Fbd")))) << run; // stopped at B
    EXPECT_TRUE(run.err.contains(QStringLiteral("База данных переполнена!"))) << run;
    EXPECT_EQ(ReadBack()[5000].IdNumber, 1u);
}

TEST_F(MergeCommand, RefusesAWrongCommandLineAndAFolderWhereTheProgramRuns) {
    IndicatorBase b;
    b[1] = Indicator(1, 1);
    writeOther(QStringLiteral("B.Fbd"), b);
    const std::pair<QStringList, const char*> usage[] = {
        {{"merge", "--from", "x.Fbd"}, "не указан параметр --db FILE"},
        {{"merge", "--db", "a.Fbd"}, "не указан параметр --from OTHER"},
        {{"merge", "--db", "a.Fbd", "--from", "x", "--conflicts", "mine"},
         "--conflicts ждет ours или theirs, а получил mine"},
        {{"merge", "--db", "a.Fbd", "--db", "b.Fbd", "--from", "x"}, "указан дважды"},
    };
    for (const auto& [arguments, reason] : usage) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun run = RunRaw(arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(reason))) << run;
    }

    SingleInstance program(dir.path()); // as the program holds its folder while it runs
    ASSERT_EQ(program.Acquire(), SingleInstance::Result::Acquired);
    const ToolRun running = Merge({QStringLiteral("B.Fbd")});
    EXPECT_EQ(running.exitCode, 1) << running;
    EXPECT_TRUE(running.err.contains(QStringLiteral("работает программа"))) << running;
    EXPECT_FALSE(QFileInfo::exists(database()));
}

// The question on a terminal, read from its input a line at a time.
TEST(TerminalConflictQuestion, AsksUntilAnAnswerComesAndTheEndOfInputCancels) {
    IndicatorRecord ours = Indicator(77, 1);
    ours.SetInfoTextBytes(QByteArray("наш"));
    IndicatorRecord theirs = ours;
    theirs.SetInfoTextBytes(QByteArray("их"));
    const MergeConflict conflict{ours, theirs, 4, true, false};
    const std::pair<const char*, ConflictAnswer> cases[] = {
        {"1\n", ConflictAnswer::KeepOurs},       {"да\n\n 2 \n", ConflictAnswer::TakeTheirs},
        {"3\n", ConflictAnswer::KeepOursForAll}, {"4", ConflictAnswer::TakeTheirsForAll},
        {"0\n", ConflictAnswer::Cancel},         {"", ConflictAnswer::Cancel},
        {"5\n", ConflictAnswer::Cancel}, // asked again, then the input ends
    };
    for (const auto& [typed, answer] : cases) {
        SCOPED_TRACE(typed);
        QByteArray input(typed);
        FILE* in = fmemopen(input.data(), static_cast<size_t>(input.size()), "r");
        char* shown = nullptr;
        size_t shownSize = 0;
        FILE* out = open_memstream(&shown, &shownSize);
        ASSERT_NE(in, nullptr);
        TerminalConflictQuestion question(in, out);
        question.SetSourceName(QStringLiteral("B.Fbd"));
        EXPECT_EQ(question.DecideConflict(conflict), answer);
        std::fclose(out);
        std::fclose(in);
        EXPECT_TRUE(QString::fromUtf8(shown).startsWith(
            QStringLiteral("analyzer-cli: расхождение по индикатору 77 (строка базы 4) и файлу "
                           "B.Fbd:\n  текст в базе:  «наш»\n  текст в файле: «их»\n  толщина "
                           "стенки трубы в базе: не определена, в файле: не определена\n1 — "
                           "оставить как в базе")));
        std::free(shown);
    }
    EXPECT_EQ(ConflictDescription(conflict, QStringLiteral("B.Fbd")),
              QStringLiteral("расхождение по индикатору 77 (строка базы 4) и файлу B.Fbd:$  текст "
                             "в базе:  «наш»$  текст в файле: «их»$  толщина стенки трубы в "
                             "базе: не определена, в файле: не определена"));
}

} // namespace
} // namespace analyzer::cli::test
