#pragma once

#include "widgets/lum_color_panel.h"

namespace analyzer {

// A button's three looks: at rest, under the mouse or holding the keyboard, pressed.
struct ButtonLooks {
    TParameters leave;
    TParameters enter;
    TParameters press;
};

void SetButtonLooks(TLookControl& button, const ButtonLooks& looks);

// The look with other gradient colours, outer, middle and outer again: the way the program's
// buttons change from one look to the next.
TParameters Recoloured(TParameters look, ColorValue outer, ColorValue middle);

// The buttons of the adapter's configuration and the programming window: grey with a blue frame
// at rest, white with a fuchsia frame under the mouse, red when pressed; the frame 3 pixels wide,
// while pressed pressedFrameWidth wide. A press shows for 50 ms.
void MakeFramedButton(TLumColorPanel& button, int pressedFrameWidth);

} // namespace analyzer
