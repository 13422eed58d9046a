#include "support/gallery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace analyzer::test {

int RunGallery(int argc, char** argv, const QString& usage,
               const std::function<int(const GalleryArguments&)>& draw) {
    QApplication app(argc, argv);
    QStringList words = QApplication::arguments().mid(1);
    const QStringList expected = usage.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == expected.size() - 1) {
        words << QStringLiteral(".");
    }
    if (words.size() != expected.size()) {
        std::fprintf(stderr, "usage: %s %s\n",
                     qUtf8Printable(QFileInfo(QApplication::applicationFilePath()).fileName()),
                     qUtf8Printable(usage));
        return 2;
    }
    GalleryArguments arguments{words.mid(0, words.size() - 1), words.back()};
    QDir().mkpath(arguments.outputFolder);
    return draw(arguments);
}

void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool SavePicture(const QImage& picture, const QString& path) {
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        return false;
    }
    std::printf("%s\n", qUtf8Printable(path));
    return true;
}

bool SavePicture(const QPixmap& picture, const QString& path) {
    return SavePicture(picture.toImage(), path);
}

} // namespace analyzer::test
