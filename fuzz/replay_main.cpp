// Runs a fuzz target over files and folders of inputs, once each, as the tests replay the seed
// corpora in builds without libFuzzer.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(path).isDir()) {
            const QDir dir(path);
            // The listing holds only the files that lie directly in the folder, sorted by name; a
            // subfolder and what is in it are passed over.
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                files << dir.filePath(name);
            }
        } else {
            files << path;
        }
        for (const QString& file : files) {
            QFile input(file);
            // A path that does not exist is no folder, so it is taken as a file and ends the run
            // here.
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = input.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    // No arguments, or only empty folders, count as a failure, so a lost corpus cannot pass as a
    // replayed one.
    return inputs > 0 ? 0 : 1;
}
