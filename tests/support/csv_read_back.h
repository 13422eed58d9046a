/*
 * Starts python3 on a CSV file, waits for it and turns the JSON object it prints into rows of
 * strings, or keeps an error text if the run fails.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace analyzer::test {

// A CSV file as an independent reader sees it: Python's csv module (tests/support/read_csv.py,
// whose path the test program gets as READ_CSV_SCRIPT).
struct CsvReadBack {
    // Check this first: when it is false, rows is empty and error says why.
    bool parsed = false;
    bool byteOrderMark = false;
    std::vector<QStringList> rows;
    QString error;
};

inline CsvReadBack ReadCsvWithPython(const QString& path) {
    CsvReadBack result;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(READ_CSV_SCRIPT), path});
    // A missing python3, a run over 30 seconds, a crash and a nonzero exit code all end here.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        result.error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return result;
    }
    const QJsonObject object = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    result.byteOrderMark = object.value(QStringLiteral("bom")).toBool();
    for (const QJsonValue& row : object.value(QStringLiteral("rows")).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray()) {
            // The script has to send each field as a JSON string; toString makes other types
            // empty.
            fields << field.toString();
        }
        result.rows.push_back(fields);
    }
    result.parsed = true;
    return result;
}

} // namespace analyzer::test
