#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

namespace analyzer::test {

// What a gallery's command line names: the files it reads (a help index) and the folder its
// pictures go to.
struct GalleryArguments {
    QStringList inputs;
    QString outputFolder;
};

// The main() of every gallery, a program that draws windows into PNG files for a person to look
// at: the application, the command line read by the usage ("OUTPUT_DIR", "HELP_INDEX
// OUTPUT_DIR"; the folder is "." when left out, and made when missing), then draw, whose result
// is the exit code. A command line that does not fit prints the usage and gives 2.
int RunGallery(int argc, char** argv, const QString& usage,
               const std::function<int(const GalleryArguments&)>& draw);

// Handles the program's events for ms milliseconds, so that timers and animations show.
void Settle(int ms);

// Writes the picture and prints where; false with the reason printed when it cannot.
bool SavePicture(const QPixmap& picture, const QString& path);
bool SavePicture(const QImage& picture, const QString& path);

} // namespace analyzer::test
