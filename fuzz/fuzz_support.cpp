/*
 * Gives the fuzz targets an application object and a scratch folder, each made on first use and
 * kept for the process, and writes their input files.
 */
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace analyzer::fuzz {

QCoreApplication& Application() {
    // Static because QCoreApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() != nullptr ? nullptr : new QCoreApplication(argc, argv);
    return app != nullptr ? *app : *QCoreApplication::instance();
}

QString ScratchDir() {
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

void WriteScratchFile(const QString& path, std::span<const uint8_t> bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
}

} // namespace analyzer::fuzz
