#pragma once

#include <QPixmap>

namespace analyzer {

// The configuration window's picture of an RS485 interface device: its housing with the
// model's name, the signal lamps and the terminal block of the line.
QPixmap AdapterPicture();

} // namespace analyzer
