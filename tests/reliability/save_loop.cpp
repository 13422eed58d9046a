#include "save_loop.h"

#include "analysis/graph_picture.h"
#include "app/program_paths.h"
#include "app/program_settings.h"
#include "app/startup.h"
#include "database/database_files.h"
#include "link/port_directory.h"
#include "shell/session.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/quiet_operator.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <unistd.h>

namespace analyzer::reliability {

namespace {

const char* const PictureName = "12345_Speed.jpg";

// Says Yes to every question: the loop overwrites the files it was started on.
class AgreeingOperator final : public QuietOperator {
public:
    // buttons is a bit mask. A dialog that offers no Yes gets Ok, so a plain notice cannot stop
    // the loop either.
    int MessageDialog(const QString&, const QString&, DialogType, int buttons) override {
        return (buttons & DialogButtons::Yes) != 0 ? DialogResult::Yes : DialogResult::Ok;
    }
    // Kept instead of shown: RunSaveLoop prints it when a save fails. A later text replaces an
    // earlier one.
    void StandardError(const QString& text) override { lastError = text; }

    QString lastError;
};

// Every row differs between the variants, so a file mixed of both shows.
void FillTable(IndicatorBase& base, int variant) {
    // The table is indexed from 1, so the last row is RowCount itself.
    for (int row = 1; row <= IndicatorBase::RowCount; ++row) {
        IndicatorRecord& r = base[row];
        r = IndicatorRecord{};
        // Row 7 gets 7 in variant 0 and 100007 in variant 1, so the number alone tells which
        // variant a row came from.
        r.IdNumber = static_cast<uint32_t>(row + variant * 100000);
        r.MadeDate = {static_cast<uint8_t>(10 + variant), 1, 15};
        r.ElementCount = 11;
        r.ElementThickness = 100;
        r.InitDate = {11, 2, static_cast<uint8_t>(1 + variant)};
        r.DateSlots[0] = r.InitDate;
        // The remainder keeps the last part within 1 to 28, which suits any month: row 27 gives
        // 28, row 28 gives 1.
        r.DateSlots[1] = {12, 3, static_cast<uint8_t>(1 + row % 28)};
        r.PipeWall = 7.5 + variant;
        r.AnalyzerNumber = 100123;
        r.SetInfoTextBytes(QByteArray("Участок ") + QByteArray::number(row) +
                           (variant != 0 ? " после ремонта" : ""));
    }
}

// Fields not set here keep their defaults in both variants, so only these five can tell the two
// texts apart.
ProgramSettings SettingsVariant(int variant) {
    ProgramSettings s;
    s.WindowTop = variant != 0 ? 120 : 5;
    s.WindowLeft = variant != 0 ? 340 : 5;
    s.FormColor = variant != 0 ? 16777215 : 8103047;
    s.Port = variant != 0 ? 20 : 1;
    s.FlagVirtualSpeed = variant != 0;
    return s;
}

// COM20 points outside the roots folder, so the port found there is new to the map and gets a line
// of its own. Variant 1 has to keep this text, its comment line included, in front of that line.
QByteArray PortMapStart() {
    return "# COM20: the simulated analyzer of the training room\nCOM20=/nonexistent/analyzer\n";
}

// The three names have to match the folders that PrepareSystemRoots creates, or the enumeration
// finds no port.
PortRoots Roots(const QString& rootsDir) {
    const QDir dir(rootsDir);
    return {dir.filePath(QStringLiteral("sys")), dir.filePath(QStringLiteral("dev")),
            dir.filePath(QStringLiteral("by-id"))};
}

// The variants differ in length as well as in values: 150 lines ending in "4470 9.467" against 240
// lines ending in "7170 9.371". The first line, "0 12.000", is the same in both.
QByteArray PipeGraphText(int variant) {
    QByteArray text;
    const int points = variant != 0 ? 240 : 150;
    for (int day = 0; day < points; ++day) {
        text += QByteArray::number(day * 30) + ' ' +
                QByteArray::number(12.0 - day * (variant != 0 ? 0.011 : 0.017), 'f', 3) + "\r\n";
    }
    return text;
}

QImage PictureVariant(int variant) {
    QImage image(variant != 0 ? 640 : 480, variant != 0 ? 400 : 300, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        // The row pointer is fetched anew for each y because QImage may pad its rows; p cannot
        // simply run on from one row into the next.
        uchar* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            // The cast wraps at 256: column 300 gives 44 in variant 0 and, from 900, 132 in
            // variant 1.
            p[0] = static_cast<uchar>(x * (variant != 0 ? 3 : 1));
            p[1] = static_cast<uchar>(y * 2);
            p[2] = static_cast<uchar>((x ^ y) + variant * 90);
        }
    }
    return SavedPictureColors(image);
}

// One file saved the way the program saves it.
bool Save(Session& session, SavedFile file, int variant, const QString& rootsDir,
          bool plainDatabase, QString* error) {
    const ProgramPaths& paths = session.paths;
    if (plainDatabase && file == SavedFile::Database) {
        FillTable(session.database.IndicatorBase, variant);
        QFile plain(paths.DatabasePath);
        return plain.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               plain.write(DatabaseFileBytes(session.database.IndicatorBase)) == DatabaseFileSize &&
               plain.flush();
    }
    switch (file) {
    case SavedFile::Database:
    case SavedFile::Archive: {
        FillTable(session.database.IndicatorBase, variant);
        const SaveResult result = file == SavedFile::Database
                                      ? SaveDatabase(session.ForDatabase())
                                      : UpdateArchive(session.ForDatabase());
        if (result != SaveResult::Written) {
            *error = QStringLiteral("database file not written");
            return false;
        }
        return true;
    }
    case SavedFile::Settings:
        return SaveSettingsFile(SettingsVariant(variant), paths.SettingsPath, error);
    case SavedFile::PortMap:
        if (variant == 0) {
            return WriteFileAtomically(paths.PortMapPath, PortMapStart(), error);
        } else {
            // The port map learns the new port and writes itself.
            PortDirectory directory(paths.PortMapPath, Roots(rootsDir));
            directory.Enumerate();
            return true;
        }
    case SavedFile::PipeGraph:
        return WriteFileAtomically(paths.PipeGraphPath, PipeGraphText(variant), error);
    case SavedFile::Picture: {
        const QByteArray jpeg = EncodeJpeg(PictureVariant(variant), 100, error);
        return !jpeg.isEmpty() &&
               WriteFileAtomically(paths.ProgramDir + QLatin1String(PictureName), jpeg, error);
    }
    }
    return false;
}

ProgramPaths PathsOf(const QString& programDir) {
    return ProgramPaths::For(QDir(programDir).filePath(QStringLiteral("analyzer")), programDir, {});
}

} // namespace

// These names have to agree with the paths that ProgramPaths gives: WriteStartingFiles and
// SaveTemporaries use the names, Save mostly the paths.
QString FileName(SavedFile file) {
    switch (file) {
    case SavedFile::Database:
        return QStringLiteral("Analyzer.Fbd");
    case SavedFile::Archive:
        return QStringLiteral("Analyzer.Fbda");
    case SavedFile::Settings:
        return QStringLiteral("Analyzer.ini");
    case SavedFile::PortMap:
        return QStringLiteral("Analyzer.ports");
    case SavedFile::PipeGraph:
        return QStringLiteral("1.txt");
    case SavedFile::Picture:
        return QLatin1String(PictureName);
    }
    return {};
}

void PrepareSystemRoots(const QString& rootsDir) {
    QDir dir(rootsDir);
    // mkpath creates the parents too, so "sys/ttyUSB0" makes both folders. The entry of the same
    // name in dev is added below as a link.
    for (const char* sub : {"sys/ttyUSB0", "dev", "by-id"}) {
        dir.mkpath(QLatin1String(sub));
    }
    // Any character device will do for a port that is never opened.
    QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("dev/ttyUSB0")));
}

QByteArray VariantContent(SavedFile file, int variant, const QString& rootsDir) {
    switch (file) {
    case SavedFile::Database:
    case SavedFile::Archive: {
        IndicatorBase base;
        FillTable(base, variant);
        return DatabaseFileBytes(base);
    }
    case SavedFile::Settings:
        return SettingsVariant(variant).SettingsText();
    case SavedFile::PortMap:
        // The learned port is expected as one line at the end: with the roots in /tmp/r,
        // "COM1=/tmp/r/dev/ttyUSB0".
        return variant == 0
                   ? PortMapStart()
                   : PortMapStart() + "COM1=" + Roots(rootsDir).dev.toUtf8() + "/ttyUSB0\n";
    case SavedFile::PipeGraph:
        return PipeGraphText(variant);
    case SavedFile::Picture:
        return EncodeJpeg(PictureVariant(variant), 100, nullptr);
    }
    return {};
}

bool WriteStartingFiles(const QString& programDir, const QString& rootsDir, QString* error) {
    // Stops at the first failure; files written before it stay in the folder.
    for (const SavedFile file : AllSavedFiles) {
        if (!WriteFileAtomically(QDir(programDir).filePath(FileName(file)),
                                 VariantContent(file, 0, rootsDir), error)) {
            return false;
        }
    }
    return true;
}

int RunSaveLoop(const QString& programDir, const QString& rootsDir, int readyFd,
                bool plainDatabase) {
    SingleInstance instance(programDir);
    // The folder has to be taken before the clean-up below, which could otherwise remove the
    // temporary of another instance in the middle of a save.
    if (instance.Acquire() != SingleInstance::Result::Acquired) {
        return 3;
    }
    AgreeingOperator op;
    SystemClock clock;
    Session session(op, clock, PathsOf(programDir));
    RemoveLeftoverTemporaries(session.paths, instance);
    // Sent only after the clean-up, so a temporary found once "R" has been read comes from this
    // run's own saves.
    if (::write(readyFd, "R", 1) != 1) {
        return 4;
    }
    // Counting from 1 makes the first pass write variant 1 over the variant 0 starting files, so
    // the very first saves already change the contents. Cycle 2 goes back to variant 0.
    for (int cycle = 1;; ++cycle) {
        for (const SavedFile file : AllSavedFiles) {
            QString error;
            if (!Save(session, file, cycle % 2, rootsDir, plainDatabase, &error)) {
                std::fprintf(stderr, "%s: %s\n", qUtf8Printable(FileName(file)),
                             qUtf8Printable(error + op.lastError));
                return 5;
            }
            // One byte per finished save, so the parent can aim its kill at any save.
            if (::write(readyFd, "S", 1) != 1) {
                return 4;
            }
        }
    }
}

QStringList SaveTemporaries(const QString& programDir) {
    QStringList found;
    const QDir dir(programDir);
    // The temporaries have names that begin with a dot, and entryList leaves those out unless
    // Hidden is asked for.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const SavedFile file : AllSavedFiles) {
            if (IsAtomicWriteTemporaryOf(name, FileName(file))) {
                found << name;
            }
        }
    }
    return found;
}

} // namespace analyzer::reliability
