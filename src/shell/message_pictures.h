#pragma once

#include "util/operator.h"

#include <QPixmap>

namespace analyzer {

// The message dialog's pictures, 48 x 48 with a transparent background, drawn in code: set 1 or 2,
// and the kind of message (information 0, confirmation 1, warning 2, error 3). Any other set or
// kind gives an empty picture.
QPixmap MessagePicture(int set, DialogType type);

} // namespace analyzer
