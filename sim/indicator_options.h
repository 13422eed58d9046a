#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

namespace analyzer::sim {

class AnalyzerDevice;

// analyzer-sim's options for the indicator in the programming socket.
struct IndicatorOptions {
    QCommandLineOption noIndicator;
    QCommandLineOption image;
    QCommandLineOption fault;

    IndicatorOptions();
    QList<QCommandLineOption> All() const { return {noIndicator, image, fault}; }
    // Sets the indicator up as the options ask; false with a reason for the user.
    bool Apply(const QCommandLineParser& parser, AnalyzerDevice& device, QString* error) const;
};

// A 64-byte indicator memory file; false with a reason.
bool LoadIndicatorImage(const QString& path, AnalyzerDevice& device, QString* error);

} // namespace analyzer::sim
