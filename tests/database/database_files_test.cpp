#include "database/database_files.h"

#include "database_fixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

class DatabaseFiles : public ::testing::Test, public DatabaseFixture {
protected:
    // Uses the first and the last row, with numbers out of order (300, 12, 16777215), so that both
    // the ends of the file and the sorting are covered. The last number is the largest that fits
    // in three bytes.
    void fillSomeRows() {
        session.database.IndicatorBase[1] = SampleRecord(300);
        session.database.IndicatorBase[2] = SampleRecord(12, 16, 15);
        session.database.IndicatorBase[2].SetInfoTextBytes("у трубы №3");
        session.database.IndicatorBase[2].PipeWall = 7.25;
        session.database.IndicatorBase[5000] = SampleRecord(16777215, 5, 0);
        session.database.IndicatorBase[5000].DateSlots[16] = {1, 2, 3};
    }
    // Has the right size but contents no save would produce, so a test can tell whether the file
    // was replaced.
    QByteArray someOtherFile() const { return QByteArray(DatabaseFileSize, '\x5A'); }
};

TEST_F(DatabaseFiles, SavedFileLoadsBackByteIdentical) {
    fillSomeRows();
    session.database.UnsavedAnalyzerData = true;
    EXPECT_EQ(SaveDatabase(session.ForDatabase()), SaveResult::Written); // no file yet: no question
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(op.statuses.last(), QStringLiteral("База данных сохранена."));
    EXPECT_FALSE(session.database.UnsavedAnalyzerData);

    const QByteArray file = dir.read(databaseName());
    ASSERT_EQ(file.size(), 960000);
    EXPECT_EQ(file.left(192), QByteArray(reinterpret_cast<const char*>(
                                             session.database.IndicatorBase[1].ToBytesLE().data()),
                                         192));

    DatabaseFixture other;
    other.dir.write(databaseName(), file);
    other.session.database.IndicatorBase[7] = SampleRecord(99); // replaced by the file's empty row
    LoadDatabase(other.session.ForDatabase());
    EXPECT_TRUE(other.session.database.DatabaseLoaded);
    EXPECT_EQ(other.op.statuses.last(), QStringLiteral("Данные загружены из файла."));
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        ASSERT_EQ(other.session.database.IndicatorBase[row].ToBytesLE(),
                  session.database.IndicatorBase[row].ToBytesLE())
            << "row " << row;
    }
    // The loaded table is shown ordered: 12, 300, 16777215.
    EXPECT_EQ(other.session.database.RowMap[1], 2);
    EXPECT_EQ(other.session.database.RowMap[2], 1);
    EXPECT_EQ(other.session.database.RowMap[3], 5000);
    EXPECT_EQ(other.session.database.RowMap[4], 0);
}

TEST_F(DatabaseFiles, ArchiveHasItsOwnFileQuestionAndTexts) {
    fillSomeRows();
    session.database.UnsavedAnalyzerData = true;
    EXPECT_EQ(UpdateArchive(session.ForDatabase()), SaveResult::Written);
    EXPECT_TRUE(
        session.database.UnsavedAnalyzerData); // the archive does not save the analyzer's data
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Архив обновлен."));
    EXPECT_EQ(dir.read(archiveName()).size(), 960000);
    EXPECT_FALSE(dir.exists(databaseName()));

    op.answer(DialogResult::Yes);
    EXPECT_EQ(UpdateArchive(session.ForDatabase()), SaveResult::Written);
    EXPECT_EQ(op.messages.back().text, QStringLiteral("Вы хотите обновить архивную базу данных?"));

    session.database.IndicatorBase.Clear();
    RestoreFromArchive(session.ForDatabase());
    EXPECT_EQ(session.database.IndicatorBase[2].InfoText(), QStringLiteral("у трубы №3"));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Данные загружены из архива."));
    EXPECT_TRUE(session.database.DatabaseLoaded);
}

TEST_F(DatabaseFiles, OverwritingAnExistingFileNeedsYes) {
    fillSomeRows();
    struct Case {
        int answer;
        SaveResult result;
    };
    const Case cases[] = {{DialogResult::No, SaveResult::Declined},
                          {DialogResult::Cancel, SaveResult::Declined},
                          {DialogResult::None, SaveResult::Declined},
                          {DialogResult::Yes, SaveResult::Written}};
    for (const auto& c : cases) {
        dir.write(databaseName(), someOtherFile());
        op.answer(c.answer);
        EXPECT_EQ(SaveDatabase(session.ForDatabase()), c.result);
        const auto& question = op.messages.back();
        EXPECT_EQ(question.text, QStringLiteral("Вы хотите обновить базу данных?"));
        EXPECT_EQ(question.type, DialogType::Confirmation);
        EXPECT_EQ(question.buttons, DialogButtons::YesNoCancel);
        EXPECT_EQ(dir.read(databaseName()) == someOtherFile(), c.result != SaveResult::Written);
    }
}

TEST_F(DatabaseFiles, EmptyTableIsNotSaved) {
    // Rows with numbers but no year of manufacture count as empty too.
    session.database.IndicatorBase[3] = SampleRecord(5);
    session.database.IndicatorBase[3].MadeDate.Year = 0;
    session.database.IndicatorBase[4].MadeDate = {10, 1, 1}; // a date without a number
    for (auto save : {SaveDatabase, UpdateArchive}) {
        EXPECT_EQ(save(session.ForDatabase()), SaveResult::EmptyTable);
        EXPECT_EQ(op.messages.back().text,
                  QStringLiteral("База данных пуста. Вывод в файл невозможен!"));
        EXPECT_EQ(op.messages.back().type, DialogType::Error);
    }
    EXPECT_FALSE(dir.exists(databaseName()));
    EXPECT_FALSE(dir.exists(archiveName()));
}

TEST_F(DatabaseFiles, MissingFileOnLoadWarnsAndKeepsTheTable) {
    fillSomeRows();
    const auto before = session.database.IndicatorBase[1];
    LoadDatabase(session.ForDatabase());
    RestoreFromArchive(session.ForDatabase());
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Файл базы данных не найден!"));
    EXPECT_EQ(op.messages[1].text, QStringLiteral("Файл архивной базы данных не найден!"));
    EXPECT_EQ(op.messages[1].type, DialogType::Warning);
    EXPECT_EQ(session.database.IndicatorBase[1], before);
    EXPECT_FALSE(session.database.DatabaseLoaded);
    // Nothing was loaded, so the status does not say so.
    EXPECT_EQ(op.statuses.last(), BlankStatus());
}

TEST_F(DatabaseFiles, ShortFileKeepsTheRowsReadAndNamesTheFile) {
    DatabaseFixture source;
    source.session.database.IndicatorBase[1] = SampleRecord(1);
    source.session.database.IndicatorBase[2] = SampleRecord(2);
    source.session.database.IndicatorBase[3] = SampleRecord(3);
    const QByteArray full = DatabaseFileBytes(source.session.database.IndicatorBase);
    dir.write(databaseName(), full.left(3 * 192 + 100)); // three whole records and a part

    for (int row = 1; row <= 5; ++row) {
        session.database.IndicatorBase[row] = SampleRecord(static_cast<uint32_t>(100 + row));
    }
    LoadDatabase(session.ForDatabase());
    EXPECT_EQ(session.database.IndicatorBase[1].IdNumber, 1u);
    EXPECT_EQ(session.database.IndicatorBase[3].IdNumber, 3u);
    EXPECT_EQ(session.database.IndicatorBase[4].IdNumber, 104u); // not reached: stays
    EXPECT_FALSE(session.database.DatabaseLoaded);
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].contains(session.paths.DatabasePath));
    EXPECT_TRUE(op.standardErrors[0].contains(QStringLiteral("прочитано записей: 3 из 5000")));
    EXPECT_NE(op.statuses.last(), QStringLiteral("Данные загружены из файла."));
    EXPECT_EQ(session.database.RowMap[4], 4); // the table shows what is in memory now
}

TEST_F(DatabaseFiles, UnreadableFileIsReportedWithItsReason) {
    QDir(dir.path()).mkdir(databaseName()); // a folder where the file should be
    session.database.IndicatorBase[1] = SampleRecord(1);
    LoadDatabase(session.ForDatabase());
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].contains(session.paths.DatabasePath));
    EXPECT_EQ(session.database.IndicatorBase[1].IdNumber, 1u);
}

TEST_F(DatabaseFiles, FailedWriteLeavesTheOldFileIntact) {
    fillSomeRows();
    session.database.UnsavedAnalyzerData = true;
    dir.write(databaseName(), someOtherFile());
    // The disk fills up after the first 4096 bytes.
    size_t written = 0;
    session.database.DatabaseWriteOptions.write = [&](int fd, const void* data,
                                                      size_t size) -> ssize_t {
        if (written >= 4096) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min<size_t>(size, 4096 - written);
        written += n;
        return ::write(fd, data, n);
    };
    op.answer(DialogResult::Yes);
    EXPECT_EQ(SaveDatabase(session.ForDatabase()), SaveResult::Failed);
    EXPECT_EQ(dir.read(databaseName()), someOtherFile());
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].contains(session.paths.DatabasePath));
    EXPECT_NE(op.statuses.last(), QStringLiteral("База данных сохранена."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";

    // Clearing fails the same way and keeps the file too.
    written = 0;
    op.answer(DialogResult::Yes);
    ClearDatabaseFile(session.ForDatabase());
    EXPECT_EQ(dir.read(databaseName()), someOtherFile());
    EXPECT_EQ(op.standardErrors.size(), 2);
}

// A real full disk: a 64 KB tmpfs holding an old database file cannot take a new one.
TEST_F(DatabaseFiles, FullDiskLeavesTheOldFileIntact) {
    const QString mountPoint = dir.file(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(path.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{mountPoint};

    session.paths.DatabasePath = mountPoint + QStringLiteral("/Analyzer.Fbd");
    QByteArray old(40000, '\x11');
    {
        QFile f(session.paths.DatabasePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    fillSomeRows();
    op.answer(DialogResult::Yes);
    EXPECT_EQ(SaveDatabase(session.ForDatabase()), SaveResult::Failed);
    QFile f(session.paths.DatabasePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
}

TEST_F(DatabaseFiles, ClearingAFileLeavesTheTable) {
    fillSomeRows();
    ClearArchiveFile(session.ForDatabase()); // no archive yet
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("32"));
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Файл не найден."));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);

    ASSERT_EQ(SaveDatabase(session.ForDatabase()), SaveResult::Written);
    op.answer(DialogResult::No);
    ClearDatabaseFile(session.ForDatabase());
    EXPECT_EQ(op.messages.back().text, QStringLiteral("Вы хотите удалить содержимое базы данных?"));
    EXPECT_EQ(dir.read(databaseName()), DatabaseFileBytes(session.database.IndicatorBase));

    op.answer(DialogResult::Yes);
    ClearDatabaseFile(session.ForDatabase());
    EXPECT_EQ(dir.read(databaseName()), QByteArray(960000, '\0'));
    EXPECT_EQ(op.statuses.last(), QStringLiteral("База данных очищена."));
    EXPECT_EQ(session.database.IndicatorBase[1].IdNumber, 300u); // the table is not touched

    LoadDatabase(session.ForDatabase());
    EXPECT_EQ(session.database.IndicatorBase.FindFreeRow(), 1);
    EXPECT_EQ(session.database.RowMap[1], 0);
}

// One way of closing the program: the two flags it depends on, the operator's answers, and the
// expected outcome.
struct CloseCase {
    const char* name;
    bool unsaved;
    bool loaded;
    std::vector<int> answers; // the close question, then the update question if asked
    CloseAction action;
    // Tells whether the database file exists afterwards. None exists at the start.
    bool written;
    int questions;
};

class CloseProgram : public ::testing::TestWithParam<CloseCase>, public DatabaseFixture {};

TEST_P(CloseProgram, AsksAndDecides) {
    const auto& c = GetParam();
    session.database.IndicatorBase[1] = SampleRecord(42);
    session.database.UnsavedAnalyzerData = c.unsaved;
    session.database.DatabaseLoaded = c.loaded;
    for (int a : c.answers) {
        op.answer(a);
    }
    EXPECT_EQ(CloseProgramDecision(session.ForDatabase()), c.action);
    EXPECT_EQ(dir.exists(databaseName()), c.written);
    EXPECT_EQ(static_cast<int>(op.messages.size()), c.questions);
    EXPECT_TRUE(op.scriptUsedUp());
    if (c.questions > 0) {
        EXPECT_EQ(op.messages[0].type, DialogType::Warning);
        EXPECT_EQ(op.messages[0].buttons, DialogButtons::YesNoCancel);
        EXPECT_EQ(op.messages[0].text,
                  c.loaded ? QStringLiteral("База данных изменена. Сохранить её в измененном "
                                            "виде ?")
                           : QStringLiteral("Завершение работы программы. Файл базы данных не был "
                                            "загружен.$Программа содержит только данные из "
                                            "анализатора.$Данные в файле могут быть утеряны. Все "
                                            "равно продолжить сохранение?"));
    }
    if (c.written) {
        EXPECT_EQ(op.statuses.last(), QStringLiteral("База данных сохранена."));
    }
}

// Without unsaved data nothing is asked, whether or not a file was loaded. With it, answer 2 saves
// and ends, 3 ends without saving, and 4 and 0 keep the program open. No file exists in these
// cases, so the question about updating one does not come up.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseProgram,
    ::testing::Values(
        CloseCase{"NothingRead", false, false, {}, CloseAction::SaveSettingsAndEnd, false, 0},
        CloseCase{"NothingReadLoaded", false, true, {}, CloseAction::SaveSettingsAndEnd, false, 0},
        CloseCase{"NotLoadedYes", true, false, {2}, CloseAction::SaveSettingsAndEnd, true, 1},
        CloseCase{"NotLoadedNo", true, false, {3}, CloseAction::SaveSettingsAndEnd, false, 1},
        CloseCase{"NotLoadedCancel", true, false, {4}, CloseAction::Stay, false, 1},
        CloseCase{"NotLoadedClosed", true, false, {0}, CloseAction::Stay, false, 1},
        CloseCase{"LoadedYes", true, true, {2}, CloseAction::SaveSettingsAndEnd, true, 1},
        CloseCase{"LoadedNo", true, true, {3}, CloseAction::SaveSettingsAndEnd, false, 1},
        CloseCase{"LoadedCancel", true, true, {4}, CloseAction::Stay, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseFiles, CloseStaysWhenTheSaveFails) {
    session.database.IndicatorBase[1] = SampleRecord(42);
    session.database.UnsavedAnalyzerData = true;
    session.database.DatabaseLoaded = true;
    session.database.DatabaseWriteOptions.write = [](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    op.answer(DialogResult::Yes);
    EXPECT_EQ(CloseProgramDecision(session.ForDatabase()), CloseAction::Stay);
    EXPECT_TRUE(session.database.UnsavedAnalyzerData);
    EXPECT_EQ(op.standardErrors.size(), 1);
}

TEST_F(DatabaseFiles, CloseWithAnExistingFileAsksToUpdateIt) {
    session.database.IndicatorBase[1] = SampleRecord(42);
    session.database.UnsavedAnalyzerData = true;
    dir.write(databaseName(), someOtherFile());
    op.answer(DialogResult::Yes); // save anyway
    op.answer(DialogResult::No);  // but do not update the file
    EXPECT_EQ(CloseProgramDecision(session.ForDatabase()), CloseAction::SaveSettingsAndEnd);
    EXPECT_EQ(dir.read(databaseName()), someOtherFile());
}

} // namespace
} // namespace analyzer
