/*
 * Gives a test a temporary folder whose files it can write, read and look for by name.
 */
#include "support/temp_program_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace analyzer::test {

TempProgramDir::TempProgramDir() {
    EXPECT_TRUE(dir_.isValid());
}

QString TempProgramDir::path() const {
    return dir_.path() + QLatin1Char('/');
}

void TempProgramDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // A failure here ends only this method; the calling test goes on, marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray TempProgramDir::read(const QString& name) const {
    QFile f(file(name));
    // A file that cannot be opened reads as empty, so use exists to tell the two apart.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

bool TempProgramDir::exists(const QString& name) const {
    return QFile::exists(file(name));
}

} // namespace analyzer::test
