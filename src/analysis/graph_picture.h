#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace analyzer {

// The colours of a saved chart picture: red = 255 - blue, green = 255 - green,
// blue = 255 - red of each pixel (an inversion that also exchanges red and blue). 24-bit.
QImage SavedPictureColors(const QImage& chart);

// A baseline JPEG of the image at the given quality with every colour component at full
// resolution (4:4:4), encoded in memory by libjpeg. Empty with a reason in error on failure.
QByteArray EncodeJpeg(const QImage& image, int quality, QString* error);

} // namespace analyzer
