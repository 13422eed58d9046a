#include "database/database_merge.h"

#include "database/database_files.h"
#include "database/main_table.h"
#include "database_fixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include <sys/stat.h>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

// Answers every conflict the same way and counts the questions.
class SameAnswer final : public MergeDecider {
public:
    explicit SameAnswer(ConflictAnswer answer) : answer_(answer) {}
    ConflictAnswer DecideConflict(const MergeConflict&) override {
        ++asked;
        return answer_;
    }
    int asked = 0;

private:
    ConflictAnswer answer_;
};

QByteArray FileOf(const std::function<void(IndicatorBase&)>& fill) {
    IndicatorBase base;
    fill(base);
    return DatabaseFileBytes(base);
}

std::span<const uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

class DatabaseMerge : public ::testing::Test, public DatabaseFixture {
protected:
    // A file of another computer in a folder of its own.
    QString otherFile(const QByteArray& bytes, const QString& name = QStringLiteral("B.Fbd")) {
        other.write(name, bytes);
        return other.file(name);
    }
    test::TempProgramDir other;
};

TEST_F(DatabaseMerge, AFileThatIsNoDatabaseIsRefusedNamingItAndTheFirstBadRecord) {
    const QByteArray good = FileOf([](IndicatorBase& b) {
        for (int row = 1; row <= 20; ++row) {
            b[row] = SampleRecord(static_cast<uint32_t>(row));
        }
    });
    QByteArray random(DatabaseFileSize, Qt::Uninitialized);
    QRandomGenerator generator(23);
    for (char& c : random) {
        c = static_cast<char>(generator.generate());
    }
    // Twenty plausible records, the seventeenth spoilt.
    const auto broken = [](const std::function<void(IndicatorRecord&)>& spoil) {
        return FileOf([&spoil](IndicatorBase& b) {
            for (int row = 1; row <= 20; ++row) {
                b[row] = SampleRecord(static_cast<uint32_t>(row));
            }
            spoil(b[17]);
        });
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "его размер 0 байт, а у базы данных 960000 байт"},
        {"short", good.left(DatabaseFileSize - 1), "его размер 959999 байт"},
        {"long", good + QByteArray(1, '\0'), "его размер 960001 байт"},
        {"random bytes", random, "запись 1 (индикатор "},
        {"month 13", broken([](IndicatorRecord& r) { r.MadeDate.Month = 13; }),
         "запись 17 (индикатор 17), дата выпуска ИКП: месяц 13"},
        {"day 32", broken([](IndicatorRecord& r) { r.InitDate.Day = 32; }),
         "дата инициализации ИКП: день 32"},
        {"month 0", broken([](IndicatorRecord& r) { r.DateSlots[0].Month = 0; }),
         "дата инициализации ИКП в ряду дат: месяц 0"},
        {"day 0", broken([](IndicatorRecord& r) { r.DateSlots[3].Day = 0; }),
         "дата активации ЭИ 3: день 0"},
        {"count 17", broken([](IndicatorRecord& r) { r.ElementCount = 17; }),
         "количество ЭИ: 17 (не больше 16)"},
        {"text 104", broken([](IndicatorRecord& r) { r.InfoLength = 104; }),
         "длина текста: 104 байт (не больше 103)"},
        {"NaN wall", broken([nan](IndicatorRecord& r) { r.PipeWall = nan; }),
         "толщина стенки трубы: не число"},
        {"infinite wall", broken([inf](IndicatorRecord& r) { r.PipeWall = -inf; }),
         "толщина стенки трубы: бесконечность"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = otherFile(c.bytes);
        const MergeSource source = ReadMergeSource(path);
        EXPECT_TRUE(source.records.empty());
        EXPECT_TRUE(
            source.error.startsWith(QStringLiteral("Файл ") + path +
                                    QStringLiteral(" не является базой данных программы:$")))
            << source.error.toStdString();
        EXPECT_TRUE(source.error.contains(QString::fromUtf8(c.reason)))
            << source.error.toStdString();
        // The bytes already read are judged the same way as the file.
        const MergeSource fromBytes = MergeSourceFromBytes(Bytes(c.bytes), path);
        EXPECT_EQ(fromBytes.error, source.error);
        EXPECT_TRUE(fromBytes.records.empty());
    }
    // A pipe or a folder in place of the file is refused unopened: reading a pipe would wait.
    const QString pipe = other.file(QStringLiteral("pipe.Fbd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("folder.Fbd")));
    for (const auto& [name, kind] :
         {std::pair{QStringLiteral("pipe.Fbd"), QStringLiteral("именованный канал")},
          std::pair{QStringLiteral("folder.Fbd"), QStringLiteral("папка")}}) {
        const MergeSource refused = ReadMergeSource(other.file(name));
        EXPECT_EQ(refused.error, QStringLiteral("Файл ") + other.file(name) +
                                     QStringLiteral(" не прочитан: это не обычный файл, а ") +
                                     kind + QLatin1Char('.'));
    }
    const MergeSource missing = ReadMergeSource(other.file(QStringLiteral("нет.Fbd")));
    EXPECT_EQ(missing.error, QStringLiteral("Файл ") + other.file(QStringLiteral("нет.Fbd")) +
                                 QStringLiteral(" не найден."));
}

// Whatever the program itself stores and saves is taken: a wall typed negative, no date of
// manufacture, counts 0 and 16, a text cut inside a letter, 31 February, and empty rows holding
// what a deleted record left.
TEST_F(DatabaseMerge, EverythingTheProgramWritesIsTaken) {
    const QByteArray file = FileOf([](IndicatorBase& b) {
        b[1] = SampleRecord(1, 16, 15);
        b[1].PipeWall = -3.5;
        b[2] = SampleRecord(2, 0, 0);
        b[2].MadeDate = {};
        b[3] = SampleRecord(16777215, 11, 2);
        b[3].DateSlots[2] = {12, 2, 31};
        b[3].SetInfoTextBytes(QByteArray("\xd0\x9a\xd0", 3));
        b[4] = SampleRecord(4);
        b[4].SetInfoTextBytes(QByteArray(103, 'x'));
        b[4].DateSlots[5] = {0, 13, 40}; // no year: no date
        b[9].ElementCount = 200;         // a deleted row's leftovers
        b[9].InfoLength = 150;
        b[9].PipeWall = std::numeric_limits<double>::quiet_NaN();
        b[9].MadeDate = {5, 14, 0};
    });
    const MergeSource source = ReadMergeSource(otherFile(file));
    EXPECT_EQ(source.error, QString());
    ASSERT_EQ(source.records.size(), 5000u);
    EXPECT_EQ(source.records[0].PipeWall, -3.5);
    EXPECT_EQ(source.records[2].IdNumber, 16777215u);
    const MergeSource fromBytes = MergeSourceFromBytes(Bytes(file), QStringLiteral("x.Fbd"));
    EXPECT_EQ(fromBytes.error, QString());
    // Compared as bytes: the deleted row's wall is NaN, which equals nothing.
    ASSERT_EQ(fromBytes.records.size(), source.records.size());
    for (size_t k = 0; k < source.records.size(); ++k) {
        EXPECT_EQ(fromBytes.records[k].ToBytesLE(), source.records[k].ToBytesLE()) << "row " << k;
    }
}

TEST_F(DatabaseMerge, TheTableTakesTheFileButNoFileIsWritten) {
    IndicatorBase& table = session.database.IndicatorBase;
    table[1] = SampleRecord(300, 11, 2);
    table[1].SetInfoTextBytes("колодец 5");
    table[2] = SampleRecord(12);
    const QByteArray file = FileOf([](IndicatorBase& b) {
        b[1] = SampleRecord(12);         // the same
        b[2] = SampleRecord(300, 11, 5); // newer
        b[2].PipeWall = 8.0;
        b[3] = SampleRecord(7); // new
    });
    const QString path = otherFile(file);
    SameAnswer none(ConflictAnswer::Cancel);
    const auto result = MergeDatabaseFile(session.ForDatabase(), path, none);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(none.asked, 0);
    EXPECT_EQ(table[1].DateSlots[5], SampleRecord(300, 11, 5).DateSlots[5]);
    EXPECT_EQ(table[1].InfoText(), QStringLiteral("колодец 5"));
    EXPECT_EQ(table[1].PipeWall, 8.0);
    EXPECT_EQ(table[3].IdNumber, 7u);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    EXPECT_FALSE(session.database.DatabaseLoaded);
    // Refreshed and row 1 selected, as after a load: 7, 12, 300.
    EXPECT_EQ(session.database.RowMap[1], 3);
    EXPECT_EQ(session.database.SelectedRow, 3);

    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Объединение с файлом B.Fbd завершено.$Новых: 1$Обновлено: 1$Без "
                             "изменений: 1$Устаревших в файле: 0$С расхождениями: 0"));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Объединение с файлом B.Fbd ...")));
    EXPECT_EQ(op.statuses.last(),
              QStringLiteral("Объединено: новых: 1, обновлено: 1, без изменений: 1, устаревших в "
                             "файле: 0, с расхождениями: 0"));
    EXPECT_EQ(other.read(QStringLiteral("B.Fbd")), file);
    EXPECT_FALSE(dir.exists(databaseName()));

    // The same file again brings nothing new: the flag is not what makes the exit ask.
    session.database.UnsavedAnalyzerData = false;
    const auto again = MergeDatabaseFile(session.ForDatabase(), path, none);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->changed);
    EXPECT_EQ(again->counts.unchanged, 3);
    EXPECT_FALSE(session.database.UnsavedAnalyzerData);
}

TEST_F(DatabaseMerge, ARefusedFileOrACancelledMergeLeavesTheTableAsItWas) {
    IndicatorBase& table = session.database.IndicatorBase;
    table[1] = SampleRecord(1);
    table[1].SetInfoTextBytes("наш");
    table[5] = SampleRecord(5);
    const IndicatorBase before = table;

    const QString broken = otherFile(QByteArray(1000, '\0'), QStringLiteral("short.Fbd"));
    SameAnswer never(ConflictAnswer::TakeTheirs);
    EXPECT_FALSE(MergeDatabaseFile(session.ForDatabase(), broken, never).has_value());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Файл ") + broken +
                  QStringLiteral(" не является базой данных программы:$его размер 1000 байт, а у "
                                 "базы данных 960000 байт.$Объединение не выполнено, таблица не "
                                 "изменилась."));
    EXPECT_EQ(op.statuses.last(), BlankStatus());

    // New numbers before the conflict, then the person closes the question.
    const QString path = otherFile(FileOf([](IndicatorBase& b) {
        b[1] = SampleRecord(2);
        b[2] = SampleRecord(1);
        b[2].SetInfoTextBytes("их");
    }));
    SameAnswer cancel(ConflictAnswer::Cancel);
    const auto result = MergeDatabaseFile(session.ForDatabase(), path, cancel);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->end, MergeEnd::Cancelled);
    EXPECT_EQ(cancel.asked, 1);
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        ASSERT_EQ(table[row], before[row]) << row;
    }
    EXPECT_FALSE(session.database.UnsavedAnalyzerData);
    EXPECT_EQ(op.messages.size(), 1u); // nothing more to read: the person stopped it
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Объединение прервано, таблица не изменилась."));
}

TEST_F(DatabaseMerge, AFullTableKeepsWhatWasMergedAndSaysSo) {
    IndicatorBase& table = session.database.IndicatorBase;
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        table[row] = SampleRecord(static_cast<uint32_t>(100000 + row));
    }
    const QString path = otherFile(FileOf([](IndicatorBase& b) {
        b[1] = SampleRecord(100001, 11, 7);
        b[2] = SampleRecord(9);
    }));
    SameAnswer none(ConflictAnswer::Cancel);
    const auto result = MergeDatabaseFile(session.ForDatabase(), path, none);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->end, MergeEnd::TableFull);
    EXPECT_TRUE(table[1].DateSlots[7].IsSet());
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("База данных переполнена!"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_TRUE(op.messages[1].text.startsWith(QStringLiteral(
        "Объединение с файлом B.Fbd остановлено: база данных переполнена.$Новых: 0$Обновлено: 1")));
    EXPECT_TRUE(op.messages[1].text.endsWith(QStringLiteral("$Пропущено (база переполнена): 1")));
}

} // namespace
} // namespace analyzer
