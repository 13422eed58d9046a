// Every whole-file write of the program on a full file system: the old file stays byte for byte
// as it was, no temporary is left, and the person is told which file and why. Two ways to fill
// the disk: a small tmpfs (where this process may mount one) and a file-size limit, which makes
// the kernel refuse the write the same way on any machine.
#include "analysis/graph_window.h"
#include "app/access_codes.h"
#include "app/program_settings.h"
#include "database/database_files.h"
#include "link/port_directory.h"
#include "save_loop.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace analyzer::reliability {
namespace {

// A tmpfs of a given size mounted on a fresh folder, unmounted at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kibibytes) {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                    options.constData()) == 0) {
            mounted_ = true;
        } else {
            reason_ = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    QString Reason() const { return reason_; }
    QString Path() const { return folder_.path() + QLatin1Char('/'); }

    // Takes every free byte with one file.
    void Fill() {
        const int fd = ::open(QFile::encodeName(Path() + QStringLiteral("filler")).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void Unfill() { QFile::remove(Path() + QStringLiteral("filler")); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString reason_;
};

// Files may grow to a few bytes only while it lives: a write beyond fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

IndicatorRecord Indicator(uint32_t number, double wall) {
    IndicatorRecord r;
    r.IdNumber = number;
    r.MadeDate = {11, 1, 15};
    r.ElementCount = 10;
    r.ElementThickness = 100;
    r.InitDate = {12, 1, 10};
    r.DateSlots[0] = r.InitDate;
    r.DateSlots[1] = {12, 4, 19};
    r.DateSlots[2] = {12, 7, 28};
    r.PipeWall = wall;
    return r;
}

// One program folder (on the small file system, or an ordinary one under the size limit) with
// a session and the windows that write files.
struct Folder {
    explicit Folder(const QString& path)
        : path(path), session(op, clock, ProgramPaths::For(path + "analyzer", path, {})) {
        clock.date = QDate(2013, 6, 15);
    }
    QString file(const QString& name) const { return path + name; }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QString lastMessage() const {
        if (!op.standardErrors.isEmpty()) {
            return op.standardErrors.last();
        }
        return op.messages.empty() ? QString() : op.messages.back().text;
    }

    QString path;
    test::ScriptedOperator op;
    test::TestClock clock;
    Session session;
};

// One whole-file write: its file, the old content put there first, the write of new content,
// and what the person must have been told (empty: the write is silent by design).
struct WriteCase {
    const char* name;
    QString fileName;
    std::function<QByteArray(Folder&)> prepare; // makes the old file; returns its content
    // Attempts the write; returns the message the person got (or the error the caller reports).
    std::function<QString(Folder&)> write;
    QString messageStart; // what that message begins with
};

QByteArray DatabaseWithFirstNumber(uint32_t number) {
    IndicatorBase base;
    base[1] = Indicator(number, 5.0);
    return DatabaseFileBytes(base);
}

std::vector<WriteCase> Cases() {
    const auto saveDatabase = [](SaveResult (*operation)(const DatabaseContext&)) {
        return [operation](Folder& f) {
            f.session.database.IndicatorBase[1] = Indicator(777, 6.0);
            f.op.answer(DialogResult::Yes); // "обновить?"
            EXPECT_EQ(operation(f.session.ForDatabase()), SaveResult::Failed);
            return f.lastMessage();
        };
    };
    const auto clearFile = [](void (*operation)(const DatabaseContext&)) {
        return [operation](Folder& f) {
            f.op.answer(DialogResult::Yes); // "удалить содержимое?"
            operation(f.session.ForDatabase());
            return f.lastMessage();
        };
    };
    const auto oldDatabase = [](Folder&) {
        return DatabaseWithFirstNumber(123);
    };
    std::vector<WriteCase> cases{
        {"DatabaseSave", "Analyzer.Fbd", oldDatabase, saveDatabase(SaveDatabase),
         "Ошибка записи файла "},
        {"ArchiveUpdate", "Analyzer.Fbda", oldDatabase, saveDatabase(UpdateArchive),
         "Ошибка записи файла "},
        {"DatabaseClear", "Analyzer.Fbd", oldDatabase, clearFile(ClearDatabaseFile),
         "Ошибка записи файла "},
        {"ArchiveClear", "Analyzer.Fbda", oldDatabase, clearFile(ClearArchiveFile),
         "Ошибка записи файла "},
        {"SaveAtExit", "Analyzer.Fbd", oldDatabase,
         [](Folder& f) {
             f.session.database.IndicatorBase[1] = Indicator(777, 6.0);
             f.session.database.DatabaseLoaded = true;
             f.session.database.UnsavedAnalyzerData = true;
             f.op.answer(DialogResult::Yes); // "База данных изменена. Сохранить ...?"
             f.op.answer(DialogResult::Yes); // "Вы хотите обновить базу данных?"
             // The program stays open, so the data the disk could not take is not lost.
             EXPECT_EQ(CloseProgramDecision(f.session.ForDatabase()), CloseAction::Stay);
             EXPECT_TRUE(f.session.database.UnsavedAnalyzerData);
             return f.lastMessage();
         },
         "Ошибка записи файла "},
        {"Settings", "Analyzer.ini", [](Folder&) { return ProgramSettings{}.SettingsText(); },
         [](Folder& f) {
             ProgramSettings changed;
             changed.WindowTop = 300;
             QString error;
             EXPECT_FALSE(SaveSettingsFile(changed, f.session.paths.SettingsPath, &error));
             return error; // TMain shows it after "Не удалось сохранить настройки: "
         },
         ""},
        {"PortMap", "Analyzer.ports",
         [](Folder&) { return QByteArray("COM20=/nonexistent/analyzer\n"); },
         [](Folder& f) {
             // A port seen for the first time gets a number, which the map cannot keep: the
             // number holds for this run, silently (the map is written by the watchdog too).
             QTemporaryDir roots;
             PrepareSystemRoots(roots.path());
             PortDirectory directory(
                 f.session.paths.PortMapPath,
                 {roots.filePath("sys"), roots.filePath("dev"), roots.filePath("by-id")});
             const auto ports = directory.Enumerate();
             EXPECT_EQ(ports.size(), 1u);
             EXPECT_EQ(directory.PathOf(QStringLiteral("COM1")), roots.filePath("dev/ttyUSB0"));
             return QString();
         },
         ""},
        {"PipeGraph", "1.txt", [](Folder&) { return QByteArray("0 12.000\r\n"); },
         [](Folder& f) {
             TGraphForm form(f.session.ForAnalysis(), nullptr);
             f.session.analysis.GraphKind = GraphKind::Pipe;
             form.BuildIndicatorGraph(Indicator(555, 8.0));
             EXPECT_TRUE(form.isVisible()); // the graph is shown all the same
             return f.lastMessage();
         },
         "Файл графика трубы не записан: "},
        {"Picture", "555_Speed.jpg", [](Folder&) { return QByteArray("an older picture"); },
         [](Folder& f) {
             TGraphForm form(f.session.ForAnalysis(), nullptr);
             f.session.analysis.GraphKind = GraphKind::Speed;
             form.BuildIndicatorGraph(Indicator(555, 8.0));
             form.SaveDialog1 = [&](const QString& proposed) {
                 return f.file(proposed);
             };
             form.LumColorPanel6Click();
             return f.lastMessage();
         },
         "Изображение не сохранено: "},
        {"AccessCodes", "Analyzer.access",
         [](Folder& f) {
             QString error;
             EXPECT_TRUE(AccessCodeStore(f.session.paths.AccessCodesPath)
                             .Set(AccessCode::Programming, "1234567", &error));
             return f.read("Analyzer.access");
         },
         [](Folder& f) {
             QString error;
             EXPECT_FALSE(AccessCodeStore(f.session.paths.AccessCodesPath)
                              .Set(AccessCode::Service, "7654321", &error));
             return error; // printed by --set-access-code
         },
         ""},
        {"MemoryImage", "image.bin", [](Folder&) { return QByteArray(32768, '\x11'); },
         [](Folder& f) {
             sim::AnalyzerDevice device;
             device.FillSample(50, 3);
             QString error;
             EXPECT_FALSE(device.SaveImage(f.file("image.bin"), &error));
             return error; // analyzer-sim prints it and ends with code 1
         },
         ""},
    };
    return cases;
}

enum class Filler { Tmpfs, FileSizeLimit };

struct FullDiskParam {
    size_t caseIndex;
    Filler filler;
};

std::string ParamName(const testing::TestParamInfo<FullDiskParam>& info) {
    return std::string(Cases()[info.param.caseIndex].name) +
           (info.param.filler == Filler::Tmpfs ? "_Tmpfs" : "_FileSizeLimit");
}

class FullDisk : public testing::TestWithParam<FullDiskParam> {};

TEST_P(FullDisk, OldFileIntactNoTemporaryAndTheReason) {
    const WriteCase c = Cases()[GetParam().caseIndex];
    std::unique_ptr<SmallTmpfs> tmpfs;
    std::unique_ptr<test::TempProgramDir> plain;
    QString path;
    if (GetParam().filler == Filler::Tmpfs) {
        tmpfs = std::make_unique<SmallTmpfs>(2048); // room for one database file, not two
        if (!tmpfs->Mounted()) {
            GTEST_SKIP() << "no tmpfs can be mounted here (" << qPrintable(tmpfs->Reason())
                         << "); the FileSizeLimit variant fails the same writes";
        }
        path = tmpfs->Path();
    } else {
        plain = std::make_unique<test::TempProgramDir>();
        path = plain->path();
    }
    Folder folder(path);
    const QByteArray old = c.prepare(folder);
    if (folder.read(c.fileName) != old) {
        folder.write(c.fileName, old);
    }
    ASSERT_EQ(folder.read(c.fileName), old);
    const QStringList before = QDir(path).entryList(QDir::Files | QDir::Hidden);

    QString message;
    if (tmpfs) {
        tmpfs->Fill();
        message = c.write(folder);
        tmpfs->Unfill();
    } else {
        const FileSizeLimit limit(16);
        message = c.write(folder);
    }

    EXPECT_EQ(folder.read(c.fileName), old) << "the old file changed";
    EXPECT_EQ(QDir(path).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              before.join(' ').toStdString())
        << "a file was left";
    const QString reason =
        QString::fromLocal8Bit(std::strerror(GetParam().filler == Filler::Tmpfs ? ENOSPC : EFBIG));
    if (c.name != std::string("PortMap")) {
        EXPECT_TRUE(message.startsWith(c.messageStart)) << qPrintable(message);
        EXPECT_TRUE(message.contains(folder.file(c.fileName))) << qPrintable(message);
        EXPECT_TRUE(message.contains(reason)) << qPrintable(message);
    }
    if (c.messageStart == QStringLiteral("Ошибка записи файла ")) {
        EXPECT_TRUE(message.endsWith(QStringLiteral("Файл на диске остался прежним.")))
            << qPrintable(message);
    }
    EXPECT_TRUE(folder.op.scriptUsedUp());
}

std::vector<FullDiskParam> AllParams() {
    std::vector<FullDiskParam> params;
    for (size_t i = 0; i < Cases().size(); ++i) {
        params.push_back({i, Filler::Tmpfs});
        params.push_back({i, Filler::FileSizeLimit});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryWholeFileWrite, FullDisk, testing::ValuesIn(AllParams()), ParamName);

// The database's own write path with a full disk injected where the bytes leave the program:
// the message names the reason the system gives, also where no tmpfs can be mounted.
TEST(FullDiskInjected, DatabaseSaveReportsNoSpaceAndKeepsTheOldFile) {
    test::TempProgramDir dir;
    Folder folder(dir.path());
    const QByteArray old = DatabaseWithFirstNumber(123);
    folder.write("Analyzer.Fbd", old);
    size_t written = 0;
    folder.session.database.DatabaseWriteOptions.write = [&](int fd, const void* data,
                                                             size_t size) -> ssize_t {
        if (written >= 100000) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min<size_t>(size, 4096));
        written += static_cast<size_t>(std::max<ssize_t>(n, 0));
        return n;
    };
    folder.session.database.IndicatorBase[1] = Indicator(777, 6.0);
    folder.op.answer(DialogResult::Yes);
    EXPECT_EQ(SaveDatabase(folder.session.ForDatabase()), SaveResult::Failed);
    EXPECT_EQ(folder.read("Analyzer.Fbd"), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              "Analyzer.Fbd");
    ASSERT_EQ(folder.op.standardErrors.size(), 1);
    EXPECT_EQ(folder.op.standardErrors[0].toStdString(),
              ("Ошибка записи файла " + folder.file("Analyzer.Fbd") + ":\n" +
               folder.file("Analyzer.Fbd") + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC)) +
               "\nФайл на диске остался прежним.")
                  .toStdString());
}

} // namespace
} // namespace analyzer::reliability
