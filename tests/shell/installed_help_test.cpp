// Where the program finds its help: beside itself in a build, in its own prefix once installed
// (whatever the session's data folders say), and in the data folders last.
#include "app/program_paths.h"
#include "app/startup.h"
#include "shell/environment_window.h"
#include "shell/help_window.h"
#include "support/scripted_operator.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace analyzer {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

void CopyHelpInto(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QDirIterator it(QStringLiteral(ANALYZER_HELP_SOURCE_DIR), QDir::Files);
    while (it.hasNext()) {
        const QString source = it.next();
        ASSERT_TRUE(QFile::copy(source, QDir(folder).filePath(it.fileName())));
    }
}

class InstalledHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(path("prefix/bin")));
        ASSERT_TRUE(QDir().mkpath(path("elsewhere/share")));
    }
    QString path(const char* relative) const {
        return root.filePath(QString::fromLatin1(relative));
    }
    QString canonical(const QString& folder) const { return QDir(folder).canonicalPath(); }

    QTemporaryDir root;
    // The session's data folders know nothing of the prefix: a program under /opt, or a user
    // whose XDG_DATA_HOME lies elsewhere.
    ScopedEnv dataDirs{"XDG_DATA_DIRS", root.filePath(QStringLiteral("elsewhere/share"))};
    ScopedEnv dataHome{"XDG_DATA_HOME", root.filePath(QStringLiteral("elsewhere/home"))};
};

TEST_F(InstalledHelp, BesideTheProgramThenItsPrefixThenTheDataFolders) {
    const QString bin = path("prefix/bin");
    EXPECT_TRUE(FindHelpDir(bin).isEmpty());

    CopyHelpInto(path("elsewhere/share/analyzer/help"));
    EXPECT_EQ(canonical(FindHelpDir(bin)), canonical(path("elsewhere/share/analyzer/help")));

    CopyHelpInto(path("prefix/share/analyzer/help"));
    EXPECT_EQ(canonical(FindHelpDir(bin)), canonical(path("prefix/share/analyzer/help")));

    CopyHelpInto(path("prefix/bin/help"));
    EXPECT_EQ(canonical(FindHelpDir(bin)), canonical(path("prefix/bin/help")));
}

TEST_F(InstalledHelp, AProgramInstalledOutsideTheDataFoldersOpensItsTopics) {
    CopyHelpInto(path("prefix/share/analyzer/help"));
    const QString bin = path("prefix/bin");
    const ProgramPaths paths = ProgramPaths::For(
        bin + QStringLiteral("/analyzer"), path("home/.local/share/Analyzer"), FindHelpDir(bin));
    EXPECT_EQ(canonical(QFileInfo(paths.HelpPath).path()),
              canonical(path("prefix/share/analyzer/help")));

    test::ScriptedOperator op;
    THelpF help(op, paths.HelpPath);
    QApplication::processEvents();
    help.ReportMissingIndex();
    EXPECT_TRUE(op.messages.empty()); // no "Файл справки не найден!"
    ASSERT_EQ(help.IndexResult(), HelpIndexResult::Read);
    EXPECT_GT(help.ListBox1->count(), 10);

    help.OpenHelpTopic(1); // "Подключение анализатора к компьютеру"
    EXPECT_TRUE(help.isVisible());
    QFile topic(path("prefix/share/analyzer/help/connection.txt"));
    ASSERT_TRUE(topic.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.Memo1->toPlainText(), QString::fromUtf8(topic.readAll()));

    // "Переменные окружения" names the index in use.
    TEnvF environment(paths);
    EXPECT_EQ(environment.Value(1), paths.HelpPath);
}

} // namespace
} // namespace analyzer
