#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace analyzer::test {

// A fresh, empty program folder for one test, removed afterwards.
class TempProgramDir {
public:
    TempProgramDir();

    // The folder, ending with a separator like ProgramDir.
    QString path() const;
    QString file(const QString& name) const { return path() + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir dir_;
};

} // namespace analyzer::test
