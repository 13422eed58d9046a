#pragma once

// PDF files read back with poppler's tools, independent of the Qt code that wrote them. Qt Core
// only: the command line's tests read its reports too.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace analyzer::test {

struct ToolOutput {
    bool ran = false; // started and ended with exit code 0
    QString text;
};

inline ToolOutput RunPdfTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    ToolOutput out;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return out;
    }
    out.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    out.text = QString::fromUtf8(process.readAllStandardOutput());
    return out;
}

// The text of the whole file or of one page (from 1), in its reading order.
inline ToolOutput PdfText(const QString& path, int page = 0, bool layout = false) {
    QStringList arguments;
    if (page > 0) {
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    }
    if (layout) {
        arguments << QStringLiteral("-layout");
    }
    arguments << path << QStringLiteral("-");
    return RunPdfTool(QStringLiteral("pdftotext"), arguments);
}

inline ToolOutput PdfInfo(const QString& path) {
    return RunPdfTool(QStringLiteral("pdfinfo"), {path});
}

// The page count pdfinfo reports; -1 when it cannot read the file.
inline int PdfPageCount(const QString& path) {
    const ToolOutput info = PdfInfo(path);
    const auto match = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info.text);
    return info.ran && match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace analyzer::test
