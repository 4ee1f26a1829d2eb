#pragma once
// CColorPicker: the chat colour picker (CCommonCtrl::colorPicker). So far only the layout the
// screen layout calls; it then places the picker beside the chat input line itself.
#include "kit/Sprite.h"

#include <string>

class CColorPicker : public kit::Sprite {
public:
    void Resize() {}

    // The chosen chat colour, as a 24-bit RGB value and as six hexadecimal digits.
    int color = 0x000000;
    std::string hexColor = "000000";
};
