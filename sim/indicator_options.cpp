/*
 * Sets up the simulated indicator from the command line: its 64 bytes of memory, one cell that
 * stores wrongly, and whether it is plugged in. Apply works through the parsed options and hands
 * the image file to LoadIndicatorImage. Both stop at the first problem and write the reason to
 * error, which must not be null.
 */
#include "sim/indicator_options.h"

#include "sim/analyzer_device.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstring>

namespace analyzer::sim {

IndicatorOptions::IndicatorOptions()
    : noIndicator(QStringLiteral("no-indicator"),
                  QStringLiteral("Starts with the programming socket empty. SIGUSR2 plugs the "
                                 "indicator in or takes it out while the simulator runs.")),
      image(QStringLiteral("indicator-image"),
            QStringLiteral("The indicator's memory: a file of exactly 64 bytes (default: an "
                           "empty, new indicator)."),
            QStringLiteral("FILE")),
      fault(QStringLiteral("indicator-fault"),
            QStringLiteral("Fault: the indicator stores its byte at INDEX (0 to 63) wrong, so "
                           "reading it back after a write fails."),
            QStringLiteral("INDEX")) {}

bool IndicatorOptions::Apply(const QCommandLineParser& parser, AnalyzerDevice& device,
                             QString* error) const {
    if (parser.isSet(image) && !LoadIndicatorImage(parser.value(image), device, error)) {
        return false;
    }
    if (parser.isSet(fault)) {
        bool ok = false;
        // toInt gives 0 for text that is no number, so ok is what tells "abc" from a real index 0.
        const int index = parser.value(fault).toInt(&ok, 10);
        if (!ok || index < 0 || index > 63) {
            *error = QStringLiteral("--indicator-fault takes an index from 0 to 63");
            return false;
        }
        device.SetIndicatorWriteFault(index);
    }
    // Set either way, so the socket follows the option whatever its state was before.
    device.SetIndicatorConnected(!parser.isSet(noIndicator));
    return true;
}

bool LoadIndicatorImage(const QString& path, AnalyzerDevice& device, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    IndicatorMemory memory{};
    // One byte more than the memory tells a longer file from a whole one.
    const QByteArray bytes = file.read(static_cast<qint64>(memory.size()) + 1);
    // A 70-byte file gives 65 bytes here and a 10-byte one gives 10. The device is touched only
    // once the size is right.
    if (bytes.size() != static_cast<qsizetype>(memory.size())) {
        *error =
            QStringLiteral("%1: not an indicator memory (it must hold exactly 64 bytes)").arg(path);
        return false;
    }
    std::memcpy(memory.data(), bytes.constData(), memory.size());
    device.SetIndicatorMemory(memory);
    return true;
}

} // namespace analyzer::sim
