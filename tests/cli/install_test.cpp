// `cmake --install` of this build into a temporary prefix, and the installed programs run there.
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        QProcess cmake;
        cmake.start(QStringLiteral(CMAKE_COMMAND_PATH),
                    {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                     QStringLiteral("--prefix"), prefix.path()});
        ASSERT_TRUE(cmake.waitForFinished(120000));
        ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
        QDir().mkpath(home());
    }
    QString installed(const QString& relative) const { return prefix.filePath(relative); }
    QString home() const { return prefix.filePath(QStringLiteral("home")); }
    // The user's data folder: XDG_DATA_HOME below.
    QString userFolder() const { return prefix.filePath(QStringLiteral("user-data/Analyzer")); }

    // The environment of a user whose home is inside the temporary folder. The session's data
    // folders lie elsewhere, as for a program installed under /opt: the program finds its own.
    QProcessEnvironment userEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_DATA_HOME"), prefix.filePath(QStringLiteral("user-data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix.filePath(QStringLiteral("elsewhere")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ANALYZER_UNATTENDED"), QStringLiteral("1"));
        return env;
    }

    // Deletes the folder with the installation and the home in it when the test object goes away.
    QTemporaryDir prefix;
};

TEST_F(Install, PutsTheProgramsTheirHelpAndManualPagesAndAValidMenuEntryInThePrefix) {
    for (const char* program : {"bin/analyzer", "bin/analyzer-cli", "bin/analyzer-sim"}) {
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(program))).isExecutable()) << program;
    }
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("share/analyzer/help"))).isDir());
    for (const char* page : {"analyzer", "analyzer-cli", "analyzer-sim"}) {
        EXPECT_TRUE(QFileInfo::exists(
            installed(QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(page)))))
            << page;
    }
    EXPECT_TRUE(QFileInfo::exists(
        installed(QStringLiteral("share/metainfo/ru.korvalen.analyzer.metainfo.xml"))));
    EXPECT_TRUE(QFileInfo::exists(
        installed(QStringLiteral("share/icons/hicolor/scalable/apps/analyzer.svg"))));

    const QString entry = installed(QStringLiteral("share/applications/analyzer.desktop"));
    ASSERT_TRUE(QFileInfo::exists(entry));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(30000))
        << "desktop-file-validate is missing: run scripts/install-deps";
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_TRUE(validate.readAll().isEmpty());

    // The entry starts the installed program and shows the installed icon.
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const auto exec =
        QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
            .match(text);
    ASSERT_TRUE(exec.hasMatch());
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/") + exec.captured(1))).isExecutable());
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=analyzer\n")));
}

TEST_F(Install, TheInstalledProgramsKeepTheirFilesInTheUsersFolderAndFindTheHelp) {
    const QString bin = installed(QStringLiteral("bin"));
    EXPECT_TRUE(IsInstalledExecutableDir(bin));
    EXPECT_FALSE(IsInstalledExecutableDir(QStringLiteral(BUILD_DIR)));

    QProcess cli;
    cli.setProcessEnvironment(userEnvironment());
    cli.start(installed(QStringLiteral("bin/analyzer-cli")), {QStringLiteral("ports")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());

    // The help comes from the prefix's share folder, found from the program's own place.
    QProcess where;
    where.setProcessEnvironment(userEnvironment());
    where.start(installed(QStringLiteral("bin/analyzer")), {QStringLiteral("--help-index-path")});
    ASSERT_TRUE(where.waitForFinished(30000));
    EXPECT_EQ(where.exitCode(), 0) << where.readAllStandardError().toStdString();
    EXPECT_EQ(
        QFileInfo(QString::fromUtf8(where.readAllStandardOutput()).trimmed()).canonicalFilePath(),
        QFileInfo(installed(QStringLiteral("share/analyzer/help/Analyzer.lhp")))
            .canonicalFilePath());

    QProcess program;
    program.setProcessEnvironment(userEnvironment());
    program.start(installed(QStringLiteral("bin/analyzer")), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString lock = userFolder() + QStringLiteral("/Analyzer.lock");
    for (int i = 0; i < 400 && !QFileInfo::exists(lock); ++i) {
        QThread::msleep(25);
    }
    EXPECT_TRUE(QFileInfo::exists(lock));
    program.terminate();
    program.waitForFinished(10000);
    // Unattended, the start-up's messages go to standard error: the window found its help.
    EXPECT_FALSE(QString::fromUtf8(program.readAllStandardError())
                     .contains(QStringLiteral("Файл справки не найден!")));
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"analyzer", "analyzer-cli", "analyzer-sim"}));
}

TEST_F(Install, AProgramWithoutItsHelpSaysSo) {
    QDir(installed(QStringLiteral("share/analyzer/help"))).removeRecursively();
    QProcess where;
    where.setProcessEnvironment(userEnvironment());
    where.start(installed(QStringLiteral("bin/analyzer")), {QStringLiteral("--help-index-path")});
    ASSERT_TRUE(where.waitForFinished(30000));
    EXPECT_EQ(where.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(where.readAllStandardError()),
              QStringLiteral("Файл справки не найден!\n"));
}

} // namespace
} // namespace analyzer
