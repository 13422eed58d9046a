#include "sim/indicator_options.h"

#include "sim/analyzer_device.h"
#include "util/command_options.h"

#include <QFile>

#include <cstring>

namespace analyzer::sim {

namespace {

const QString NoIndicator = QStringLiteral("no-indicator");
const QString Image = QStringLiteral("indicator-image");
const QString Fault = QStringLiteral("indicator-fault");

} // namespace

void IndicatorOptions::AddTo(CommandOptions& options) {
    options.Add({NoIndicator, QString(),
                 QStringLiteral("начать с пустым гнездом программирования; SIGUSR2 вставляет "
                                "индикатор или вынимает его во время работы")});
    options.Add({Image, QStringLiteral("FILE"),
                 QStringLiteral("память индикатора: файл ровно из 64 байт (по умолчанию — "
                                "новый, пустой индикатор)")});
    options.Add({Fault, QStringLiteral("INDEX"),
                 QStringLiteral("неисправность: индикатор хранит байт INDEX (0–63) неверно, и "
                                "проверка после записи не проходит")});
}

bool IndicatorOptions::Apply(const CommandOptions& options, AnalyzerDevice& device,
                             QString* error) {
    if (options.IsSet(Image) && !LoadIndicatorImage(options.Value(Image), device, error)) {
        return false;
    }
    if (options.IsSet(Fault)) {
        bool ok = false;
        const int index = options.Value(Fault).toInt(&ok, 10);
        if (!ok || index < 0 || index > 63) {
            *error = QStringLiteral("--indicator-fault ждет номер байта от 0 до 63");
            return false;
        }
        device.SetIndicatorWriteFault(index);
    }
    device.SetIndicatorConnected(!options.IsSet(NoIndicator));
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
    if (bytes.size() != static_cast<qsizetype>(memory.size())) {
        *error = QStringLiteral("%1: не память индикатора (в файле должно быть ровно 64 байта)")
                     .arg(path);
        return false;
    }
    std::memcpy(memory.data(), bytes.constData(), memory.size());
    device.SetIndicatorMemory(memory);
    return true;
}

} // namespace analyzer::sim
