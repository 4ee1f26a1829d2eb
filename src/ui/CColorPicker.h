#pragma once
// CColorPicker: the chat colour picker (CCommonCtrl::colorPicker). So far only the layout the
// screen layout calls; it then places the picker beside the chat input line itself.
#include "kit/Sprite.h"

class CColorPicker : public kit::Sprite {
public:
    void Resize() {}
};
