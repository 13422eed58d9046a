// The access codes: set from the command line, kept only as hashes, checked exactly.
#include "app/access_codes.h"
#include "support/temp_program_dir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace analyzer {
namespace {

// analyzer --set-access-code NAME with the two answers on standard input.
int setThroughTheOption(const test::TempProgramDir& dir, const QString& name,
                        const QByteArray& answers, QString* errorOutput = nullptr) {
    // Runs the real program as a child process, so the option parsing, the prompts' input and the
    // exit code are all part of the test.
    QProcess process;
    process.start(QStringLiteral(ANALYZER_BINARY),
                  {"--program-dir", dir.path(), "--set-access-code", name});
    EXPECT_TRUE(process.waitForStarted(10000));
    process.write(answers);
    // Signals the end of input, so a program asking for a third answer meets the end of the stream
    // instead of waiting for the timeout.
    process.closeWriteChannel();
    // Argon2 is slow by design, hence the much longer limit than for starting.
    EXPECT_TRUE(process.waitForFinished(60000));
    if (errorOutput != nullptr) {
        *errorOutput = QString::fromUtf8(process.readAllStandardError());
    }
    return process.exitCode();
}

TEST(AccessCodes, SetThroughTheOptionAndCheckedExactly) {
    test::TempProgramDir dir;
    ASSERT_EQ(setThroughTheOption(dir, "service", "4815162\n4815162\n"), 0);

    // Opened after the child has ended, so a match proves that the code went through the file and
    // not through memory.
    const AccessCodeStore store(dir.file("Analyzer.access"));
    EXPECT_TRUE(store.Verify(AccessCode::Service, "4815162"));
    // One digit changed, a blank after, a blank before, one digit short, nothing, and one digit
    // more: neither trimming nor comparing a prefix would pass all six.
    for (const char* wrong : {"4815163", "4815162 ", " 4815162", "481516", "", "48151620"}) {
        EXPECT_FALSE(store.Verify(AccessCode::Service, QString::fromLatin1(wrong))) << wrong;
    }
    // The programming code is a code of its own, not set yet.
    EXPECT_FALSE(store.Verify(AccessCode::Programming, "4815162"));

    // Only a salted hash reaches the disk, readable by its owner alone.
    const QByteArray stored = dir.read("Analyzer.access");
    EXPECT_FALSE(stored.contains("4815162"));
    EXPECT_TRUE(stored.contains("$argon2id$"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("Analyzer.access")).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AccessCodes, EachCodeKeepsTheOther) {
    test::TempProgramDir dir;
    const AccessCodeStore store(dir.file("Analyzer.access"));
    // The first two calls add an entry each and the third replaces one, so both ways of writing
    // the file must carry the other code over.
    ASSERT_TRUE(store.Set(AccessCode::Service, "1111111", nullptr));
    ASSERT_TRUE(store.Set(AccessCode::Programming, "2222222", nullptr));
    ASSERT_TRUE(store.Set(AccessCode::Service, "3333333", nullptr));
    EXPECT_TRUE(store.Verify(AccessCode::Service, "3333333"));
    EXPECT_FALSE(store.Verify(AccessCode::Service, "1111111"));
    EXPECT_TRUE(store.Verify(AccessCode::Programming, "2222222"));
    EXPECT_FALSE(store.Verify(AccessCode::Programming, "3333333"));
}

TEST(AccessCodes, NoCodeMakesEveryAnswerWrong) {
    test::TempProgramDir dir;
    const AccessCodeStore missing(dir.file("Analyzer.access"));
    EXPECT_FALSE(missing.IsSet(AccessCode::Service));
    // An absent code must not count as equal to an empty answer.
    EXPECT_FALSE(missing.Verify(AccessCode::Service, ""));
    EXPECT_FALSE(missing.Verify(AccessCode::Service, "0000000"));

    // A damaged file is no code either.
    dir.write("Analyzer.access", "service=\nprogramming=not a hash\n\x01\x02");
    const AccessCodeStore damaged(dir.file("Analyzer.access"));
    EXPECT_FALSE(damaged.Verify(AccessCode::Service, ""));
    // The stored text is offered as the answer itself: an entry that is no hash must not be
    // compared as plain text.
    EXPECT_FALSE(damaged.Verify(AccessCode::Programming, "not a hash"));
}

TEST(AccessCodes, MalformedOrMismatchedEntriesChangeNothing) {
    test::TempProgramDir dir;
    const AccessCodeStore store(dir.file("Analyzer.access"));
    // A valid code has to be there first, or an unchanged file would prove nothing.
    ASSERT_TRUE(store.Set(AccessCode::Service, "7654321", nullptr));
    const QByteArray before = dir.read("Analyzer.access");

    // Only seven ASCII digits pass. The fourth entry is seven full-width digits, which
    // QChar::isDigit() accepts, so a check built on that alone would let it through.
    for (const char* bad : {"123456", "12345678", "12a4567", "１２３４５６７", ""}) {
        QString error;
        EXPECT_FALSE(store.Set(AccessCode::Service, QString::fromUtf8(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
    QString output;
    // The exit code tells the cases apart: 1 for answers that differ or are malformed, 2 for a
    // name that is no code.
    EXPECT_EQ(setThroughTheOption(dir, "service", "1234567\n1234568\n", &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("Коды не совпадают.")));
    EXPECT_EQ(setThroughTheOption(dir, "service", "123\n123\n"), 1);
    EXPECT_EQ(setThroughTheOption(dir, "installer", "1234567\n1234567\n"), 2);
    // Compares the whole file, so a refused attempt may not even rewrite the entry that was there.
    EXPECT_EQ(dir.read("Analyzer.access"), before);
}

} // namespace
} // namespace analyzer
