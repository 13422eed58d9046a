#include "widgets/button_looks.h"

namespace analyzer {

void SetButtonLooks(TLookControl& button, const ButtonLooks& looks) {
    button.setParamLeave(looks.leave);
    button.setParamEnter(looks.enter);
    button.setParamPress(looks.press);
}

TParameters Recoloured(TParameters look, ColorValue outer, ColorValue middle) {
    look.Color1 = outer;
    look.Color2 = middle;
    look.Color3 = outer;
    return look;
}

void MakeFramedButton(TLumColorPanel& button, int pressedFrameWidth) {
    ButtonLooks looks{DefaultParamLeave(), DefaultParamEnter(), DefaultParamPress()};
    looks.leave.BevelWidth = 3;
    looks.enter.BevelWidth = 3;
    looks.press.BevelWidth = pressedFrameWidth;
    SetButtonLooks(button, looks);
    button.setDelayPress(50);
    button.setPanelMode(pmButton);
}

} // namespace analyzer
